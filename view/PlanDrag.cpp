#include "view/PlanDrag.h"

#include "model/Actor.h"
#include "view/DesignerCommands.h"

CPlanDrag::CPlanDrag(CDesignerCommands& designer) : m_designer(designer) {}

void CPlanDrag::Begin(const std::shared_ptr<CActor>& actor, const QPoint& framePoint)
{
    m_actor = actor;
    m_from = QPoint(actor->m_x, actor->m_y);
    m_grabOffset = framePoint - m_from;
    m_active = true;
}

std::shared_ptr<CActor> CPlanDrag::Actor() const
{
    return m_active ? m_actor.lock() : nullptr;
}

bool CPlanDrag::MoveTo(const QPoint& framePoint)
{
    const std::shared_ptr<CActor> actor = Actor();
    if (!actor)
        return false;
    const QPoint position = m_designer.ClampToPlan(framePoint - m_grabOffset, m_from);
    if (position == QPoint(actor->m_x, actor->m_y))
        return false;
    actor->m_x = position.x();
    actor->m_y = position.y();
    return true;
}

void CPlanDrag::Finish()
{
    const std::shared_ptr<CActor> actor = Actor();
    m_active = false;
    m_actor.reset();
    if (actor)
        m_designer.FinishDrag(actor, m_from);
}

bool CPlanDrag::Cancel()
{
    const std::shared_ptr<CActor> actor = Actor();
    m_active = false;
    m_actor.reset();
    if (!actor || QPoint(actor->m_x, actor->m_y) == m_from)
        return false;
    actor->m_x = m_from.x();
    actor->m_y = m_from.y();
    return true;
}
