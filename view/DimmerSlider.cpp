#include "view/DimmerSlider.h"

#include "model/HouseModel.h"

#include <QPainter>
#include <QStyleOptionSlider>
#include <qdrawutil.h>

namespace {

const QColor kChannelAreaColour(160, 160, 160);
// The channel proper: a thin strip down the middle, travelled by the thumb's centre.
constexpr int kChannelWidth = 4;

} // namespace

CDimmerSlider::CDimmerSlider(CHouseModel& model, std::weak_ptr<CActor> actor, std::function<void()> redraw,
                             QWidget* parent)
    : QSlider(Qt::Vertical, parent), m_model(model), m_actor(std::move(actor)), m_redraw(std::move(redraw)),
      m_holdFilter([this](QMouseEvent& press) { QSlider::mousePressEvent(&press); })
{
    setRange(0, kRangeMax);
    // The minimum at the top, so the thumb starts there.
    setInvertedAppearance(true);
    setTickPosition(QSlider::NoTicks);
    // Only a release sends a level, so nothing may move the thumb without one.
    setFocusPolicy(Qt::NoFocus);
    // A hold on the control does nothing, the desktop's context-menu gesture included.
    setContextMenuPolicy(Qt::PreventContextMenu);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CDimmerSlider::SetThumbColours(const QColor& normal, const QColor& pressed)
{
    m_thumbColour = normal;
    m_pressedThumbColour = pressed;
    update();
}

int CDimmerSlider::LevelFromPosition(int position)
{
    return kDimmerMaxLevel - (kDimmerMaxLevel * position) / kRangeMax;
}

QRect CDimmerSlider::ThumbRect() const
{
    // The style places the thumb, so drawing and grabbing it agree.
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
}

void CDimmerSlider::paintEvent(QPaintEvent*)
{
    const QRect thumb = ThumbRect();

    QPainter painter(this);
    // The whole area framed with the default pen over the default brush, then greyed inside,
    // so a one-pixel frame remains.
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.fillRect(rect().adjusted(1, 1, -1, -1), kChannelAreaColour);

    // The channel, widened by a pixel on each side across its run, with a sunken edge.
    const int half = thumb.height() / 2;
    QRect channel(width() / 2 - kChannelWidth / 2, half, kChannelWidth, height() - 2 * half);
    if (channel.height() > channel.width())
        channel.adjust(-1, 0, 1, 0);
    else
        channel.adjust(0, -2, 0, 2);
    qDrawWinPanel(&painter, channel, palette(), true);

    painter.setPen(Qt::black);
    painter.setBrush(isSliderDown() ? m_pressedThumbColour : m_thumbColour);
    painter.drawEllipse(thumb.adjusted(0, 0, -1, -1));
}

void CDimmerSlider::mousePressEvent(QMouseEvent* event)
{
    if (m_holdFilter.Press(*event))
        QSlider::mousePressEvent(event);
}

void CDimmerSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (m_holdFilter.Move(*event))
        QSlider::mouseMoveEvent(event);
}

void CDimmerSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_holdFilter.Release(*event))
        return;
    if (event->button() == Qt::LeftButton)
        QueueLevel();
    QSlider::mouseReleaseEvent(event);
    if (m_redraw)
        m_redraw();
}

void CDimmerSlider::wheelEvent(QWheelEvent* event)
{
    // A turned wheel would move the thumb without sending anything.
    event->ignore();
}

void CDimmerSlider::QueueLevel()
{
    // QueueActor leaves a dimmer whose last level is still under way alone.
    if (std::shared_ptr<CActor> actor = m_actor.lock())
        m_model.QueueActor(actor, LevelFromPosition(sliderPosition()));
}
