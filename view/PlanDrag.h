#pragma once

#include <QPoint>

#include <memory>

class CActor;
class CDesignerCommands;

// A press in edit mode that grabbed an actor: the actor follows the pointer until the press
// ends, and then its move from where the press found it is one step of the history. The drag
// ends exactly once, as that step or cancelled back to where it started.
class CPlanDrag
{
public:
    explicit CPlanDrag(CDesignerCommands& designer);

    // Grabs actor at a plan point (frame pixels).
    void Begin(const std::shared_ptr<CActor>& actor, const QPoint& framePoint);
    bool IsActive() const { return m_active; }
    // The grabbed actor while a drag is under way.
    std::shared_ptr<CActor> Actor() const;
    // Moves the actor so that its grab point lies at framePoint, stopped at the plan's edges;
    // true when it moved.
    bool MoveTo(const QPoint& framePoint);
    // The press ended: the move is one step (none when the actor stands where it started).
    void Finish();
    // The drag was interrupted: the actor goes back where the press found it, and nothing
    // enters the history. True when the actor had moved.
    bool Cancel();

private:
    CDesignerCommands& m_designer;
    std::weak_ptr<CActor> m_actor;
    bool m_active = false;
    // The press point minus the actor's position at the press.
    QPoint m_grabOffset;
    // Where the actor stood when the press grabbed it.
    QPoint m_from;
};
