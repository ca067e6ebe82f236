#include "view/ActorAccessible.h"

#include "model/HouseModel.h"
#include "view/ActorStateText.h"
#include "view/HitTest.h"
#include "view/PlanView.h"

#include <QCoreApplication>
#include <QWindow>

namespace {

bool IsDimmer(const std::shared_ptr<CActor>& actor)
{
    return actor && actor->m_kind == ActorKind::Dimmer;
}

} // namespace

CActorAccessible::CActorAccessible(CPlanView& view, const std::shared_ptr<CActor>& actor)
    : m_view(&view), m_actor(actor)
{
}

bool CActorAccessible::isValid() const
{
    const std::shared_ptr<CActor> actor = m_actor.lock();
    return m_view && actor && !actor->m_deleted.load();
}

QWindow* CActorAccessible::window() const
{
    return m_view ? m_view->window()->windowHandle() : nullptr;
}

QAccessibleInterface* CActorAccessible::parent() const
{
    return m_view ? QAccessible::queryAccessibleInterface(m_view.data()) : nullptr;
}

QString CActorAccessible::text(QAccessible::Text type) const
{
    const std::shared_ptr<CActor> actor = m_actor.lock();
    if (!actor)
        return QString();
    switch (type) {
    case QAccessible::Name:
        return actor->m_name;
    case QAccessible::Description:
    case QAccessible::Value:
        return ActorStateText(*actor);
    default:
        return QString();
    }
}

QRect CActorAccessible::rect() const
{
    const std::shared_ptr<CActor> actor = m_actor.lock();
    if (!actor || !m_view || !m_view->Model().CurrentRoom())
        return QRect();
    const QRect picture =
        m_view->Transform().ToView(QRect(QPoint(actor->m_x, actor->m_y), ActorPictureSize()));
    return QRect(m_view->mapToGlobal(picture.topLeft()), picture.size());
}

QAccessible::Role CActorAccessible::role() const
{
    return IsDimmer(m_actor.lock()) ? QAccessible::Slider : QAccessible::Button;
}

QAccessible::State CActorAccessible::state() const
{
    QAccessible::State state;
    state.focusable = true;
    const std::shared_ptr<CActor> actor = m_actor.lock();
    state.focused = actor && m_view && m_view->HasKeyboard() && m_view->FocusedActor() == actor;
    state.busy = actor && actor->m_state.load() == ActorState::Sending;
    // A switch is a toggle: pressed while the gateway confirmed it on, so a screen reader says
    // so when the answer comes.
    if (actor && actor->m_kind == ActorKind::Switch) {
        state.checkable = true;
        state.checked = IsActorOn(*actor);
    }
    state.invalid = !actor;
    return state;
}

void* CActorAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface*>(this);
    if (type == QAccessible::ValueInterface && IsDimmer(m_actor.lock()))
        return static_cast<QAccessibleValueInterface*>(this);
    return nullptr;
}

QStringList CActorAccessible::actionNames() const
{
    if (IsDimmer(m_actor.lock()))
        return {pressAction(), increaseAction(), decreaseAction()};
    return {pressAction()};
}

QString CActorAccessible::localizedActionName(const QString& name) const
{
    if (name == pressAction())
        return QCoreApplication::translate("CActorAccessible", "Drücken");
    if (name == increaseAction())
        return QCoreApplication::translate("CActorAccessible", "Erhöhen");
    if (name == decreaseAction())
        return QCoreApplication::translate("CActorAccessible", "Verringern");
    return QString();
}

// What AT-SPI shows of an action besides Qt's own name of it ("Press"): the program's word.
QString CActorAccessible::localizedActionDescription(const QString& name) const
{
    return localizedActionName(name);
}

void CActorAccessible::doAction(const QString& name)
{
    const std::shared_ptr<CActor> actor = m_actor.lock();
    if (!actor || !m_view)
        return;
    if (name == pressAction())
        m_view->PressActor(actor);
    else if (name == increaseAction())
        m_view->StepDimmer(actor, +1);
    else if (name == decreaseAction())
        m_view->StepDimmer(actor, -1);
}

QVariant CActorAccessible::currentValue() const
{
    const std::shared_ptr<CActor> actor = m_actor.lock();
    return actor ? actor->m_confirmedValue.load() : 0;
}

void CActorAccessible::setCurrentValue(const QVariant& value)
{
    const std::shared_ptr<CActor> actor = m_actor.lock();
    if (actor && m_view)
        m_view->SetDimmerLevel(actor, value.toInt());
}

QVariant CActorAccessible::maximumValue() const
{
    return kDimmerMaxLevel;
}

QVariant CActorAccessible::minimumValue() const
{
    return 0;
}

QVariant CActorAccessible::minimumStepSize() const
{
    return 1;
}
