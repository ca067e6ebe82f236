/*
 * Converts between frame and view pixels with one scale and one origin, both fixed in the
 * constructor.
 */
#include "view/PlanTransform.h"

#include <algorithm>
#include <cmath>

namespace {

// View coordinates stay well inside int, however far off the plan a file put an actor.
constexpr double kCoordinateLimit = 1 << 30;

int ToInt(double value)
{
    // Halves round upward on both sides of zero. Clamping precedes the cast because converting a
    // double outside int's range is undefined.
    return int(std::clamp(std::floor(value + 0.5), -kCoordinateLimit, kCoordinateLimit));
}

} // namespace

CPlanTransform::CPlanTransform(const QRect& client, const QSize& frame, bool fit) : m_background(client)
{
    if (!fit || client.isEmpty() || frame.isEmpty())
        return;
    // A 240x320 frame in an 800x600 client gets min(3.33, 1.875) = 1.875, hence 450x600 with its
    // origin at (175, 0).
    m_scale = std::min(qreal(client.width()) / frame.width(), qreal(client.height()) / frame.height());
    const QSize scaled = ToView(frame);
    m_origin = client.topLeft() +
               QPoint((client.width() - scaled.width()) / 2, (client.height() - scaled.height()) / 2);
    m_background = QRect(m_origin, scaled);
}

QPoint CPlanTransform::ToView(QPoint framePoint) const
{
    return m_origin + QPoint(ToInt(framePoint.x() * m_scale), ToInt(framePoint.y() * m_scale));
}

QSize CPlanTransform::ToView(QSize frameSize) const
{
    return QSize(ToInt(frameSize.width() * m_scale), ToInt(frameSize.height() * m_scale));
}

QPoint CPlanTransform::ToFrame(QPoint viewPoint) const
{
    const QPoint offset = viewPoint - m_origin;
    // Flooring first keeps a point inside its pixel: at scale 2, offset 3 gives 1 and offset -1
    // gives -1.
    return QPoint(ToInt(std::floor(offset.x() / m_scale)), ToInt(std::floor(offset.y() / m_scale)));
}
