/*
 * Turns a click on a "+" or "-" button into a new dimmer level. Mouse events pass through
 * m_holdFilter first, so a click reaches Step only for a press that was not a hold. Step works
 * from the confirmed level and queues the result in the model.
 */
#include "view/DimmerButton.h"

#include "model/HouseModel.h"

#include <algorithm>

CDimmerButton::CDimmerButton(CHouseModel& model, std::weak_ptr<CActor> actor, int step,
                             std::function<void()> redraw, QWidget* parent)
    : QPushButton(step > 0 ? QStringLiteral("+") : QStringLiteral("-"), parent), m_model(model),
      m_actor(std::move(actor)), m_step(step), m_redraw(std::move(redraw)),
      m_holdFilter([this](QMouseEvent& press) { QPushButton::mousePressEvent(&press); })
{
    setFocusPolicy(Qt::NoFocus);
    // A hold on the control does nothing, the desktop's context-menu gesture included.
    setContextMenuPolicy(Qt::PreventContextMenu);
    connect(this, &QPushButton::clicked, this, [this] { Step(); });
}

int CDimmerButton::SteppedLevel(int confirmedLevel, int step)
{
    // Clamping makes a step past either end land on the level it started from: 15 + 1 gives 16,
    // but 16 + 1 is cut back to 16 and returns -1.
    const int level = std::clamp(confirmedLevel + step, 0, kDimmerMaxLevel);
    return level == confirmedLevel ? -1 : level;
}

void CDimmerButton::mousePressEvent(QMouseEvent* event)
{
    if (m_holdFilter.Press(*event))
        QPushButton::mousePressEvent(event);
}

void CDimmerButton::mouseMoveEvent(QMouseEvent* event)
{
    if (m_holdFilter.Move(*event))
        QPushButton::mouseMoveEvent(event);
}

void CDimmerButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_holdFilter.Release(*event))
        QPushButton::mouseReleaseEvent(event);
}

void CDimmerButton::Step()
{
    // The button holds its actor weakly, so the actor may be gone by the time of the click.
    std::shared_ptr<CActor> actor = m_actor.lock();
    if (!actor || actor->m_state.load() == ActorState::Sending)
        return;
    const int level = SteppedLevel(actor->m_confirmedValue.load(), m_step);
    if (level < 0)
        return;
    if (m_model.QueueActor(actor, level) && m_redraw)
        m_redraw();
}
