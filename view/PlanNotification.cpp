#include "view/PlanNotification.h"

#include <QWidget>
#include <QWindow>

CPlanNotification::CPlanNotification(QWidget& plan) : m_plan(&plan) {}

QAccessible::Id CPlanNotification::Create(QWidget& plan)
{
    return QAccessible::registerAccessibleInterface(new CPlanNotification(plan));
}

void CPlanNotification::Destroy(QAccessible::Id id)
{
    if (Find(id))
        QAccessible::deleteAccessibleInterface(id);
}

CPlanNotification* CPlanNotification::Find(QAccessible::Id id)
{
    // The ids are QAccessible's: one of another interface is not taken for ours.
    return id ? dynamic_cast<CPlanNotification*>(QAccessible::accessibleInterface(id)) : nullptr;
}

void CPlanNotification::Show(const QString& message)
{
    m_message = message;
    QAccessibleEvent event(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&event);
}

QWindow* CPlanNotification::window() const
{
    return m_plan ? m_plan->window()->windowHandle() : nullptr;
}

QAccessibleInterface* CPlanNotification::parent() const
{
    return m_plan ? QAccessible::queryAccessibleInterface(m_plan.data()) : nullptr;
}

QString CPlanNotification::text(QAccessible::Text type) const
{
    return type == QAccessible::Name ? m_message : QString();
}

QAccessible::State CPlanNotification::state() const
{
    QAccessible::State state;
    state.invisible = true;
    return state;
}
