#include "view/BackBuffer.h"

#include <QtMath>

QSize DevicePixels(const QSize& size, qreal pixelRatio)
{
    return QSize(qCeil(size.width() * pixelRatio), qCeil(size.height() * pixelRatio));
}

CBackBuffer::CBackBuffer(QPainter& target, const QRect& rect, const QColor& fill, bool skipFill)
    : m_painter(target), m_rect(rect)
{
    // Labels take the fill as their opaque background, as text on the handheld's buffer did.
    m_painter.setBackground(fill);
    if (!skipFill)
        m_painter.fillRect(rect, fill);
}
