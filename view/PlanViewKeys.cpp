#include "view/PlanView.h"

#include "model/HouseModel.h"
#include "view/DesignerCommands.h"
#include "view/DesignerKeys.h"
#include "view/DimmerButton.h"
#include "view/HitTest.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPainter>
#include <QWindow>

#include <algorithm>

namespace {

// The focus frame: two pixels, dark on light, just outside the picture, so it shows on any
// background.
constexpr int kFocusMargin = 2;
const QColor kFocusOuter = Qt::white;
const QColor kFocusInner = Qt::black;

} // namespace

std::vector<std::shared_ptr<CActor>> CPlanView::ReadingOrder() const
{
    std::vector<std::shared_ptr<CActor>> actors;
    if (const CRoom* room = m_model.CurrentRoom())
        actors = room->Actors();
    // Rows are exact m_y values, so an actor at (50, 10) comes before one at (0, 11). Actors on
    // the same point keep their order in the room, which keeps the focus path the same from key to
    // key.
    std::stable_sort(actors.begin(), actors.end(), [](const auto& a, const auto& b) {
        return a->m_y != b->m_y ? a->m_y < b->m_y : a->m_x < b->m_x;
    });
    return actors;
}

bool CPlanView::event(QEvent* event)
{
    // The window went to the back in the middle of a press: the press is over.
    if (event->type() == QEvent::WindowDeactivate)
        InterruptPress();
    // Tab and Shift+Tab go from actor to actor instead of leaving the plan.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            MoveFocus(key->key() == Qt::Key_Tab ? 1 : -1);
            return true;
        }
    }
    return QWidget::event(event);
}

void CPlanView::keyPressEvent(QKeyEvent* event)
{
    // The designer's keys are shortcuts of their own (CDesignerKeys); the rooms go by page in
    // both modes.
    if (m_model.IsEditMode() && event->key() != Qt::Key_PageUp && event->key() != Qt::Key_PageDown) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Down:
        MoveFocus(1);
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
        MoveFocus(-1);
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (const std::shared_ptr<CActor> actor = FocusedActor())
            PressActor(actor);
        break;
    // The keypad's keys as well as the main block's, whatever the layout calls them.
    case Qt::Key_Plus:
        StepDimmer(FocusedActor(), +1);
        break;
    case Qt::Key_Minus:
        StepDimmer(FocusedActor(), -1);
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        const int target = m_model.m_currentRoom + (event->key() == Qt::Key_PageDown ? 1 : -1);
        if (target >= 0 && target < m_model.RoomCount()) {
            SwitchToRoom(target);
            m_focusedActor.reset();
        }
        break;
    }
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

bool CPlanView::HasKeyboard() const
{
    // On a bare X server no window manager makes the window active, and so nothing has the
    // focus as Qt counts it; the keys still come to the plan as its window's focus object.
    const QWindow* window = this->window()->windowHandle();
    return hasFocus() || (window && window->focusObject() == this);
}

std::shared_ptr<CActor> CPlanView::FocusedActor() const
{
    if (m_model.IsEditMode())
        return m_designer->SelectedOnCurrentRoom();
    return m_focusedActor.lock();
}

bool CPlanView::MoveFocus(int step)
{
    m_keyboardUsed = true;
    const std::vector<std::shared_ptr<CActor>> actors = ReadingOrder();
    update();
    if (actors.empty()) {
        m_focusedActor.reset();
        return false;
    }
    const auto current = std::find(actors.begin(), actors.end(), FocusedActor());
    int index = 0;
    if (current == actors.end())
        index = step > 0 ? 0 : int(actors.size()) - 1;
    else
        index = (int(current - actors.begin()) + step + int(actors.size())) % int(actors.size());
    m_focusedActor = actors[size_t(index)];
    if (m_model.IsEditMode()) {
        // The selection is what the designer's commands act on; a new one starts a new step.
        m_designer->Select(actors[size_t(index)]);
        m_designerKeys->EndBurst();
    }
    AnnounceFocus();
    return true;
}

void CPlanView::AnnounceFocus()
{
    const std::shared_ptr<CActor> actor = FocusedActor();
    const std::vector<std::shared_ptr<CActor>> actors = ReadingOrder();
    const auto found = std::find(actors.begin(), actors.end(), actor);
    if (!actor || found == actors.end() || !HasKeyboard())
        return;
    // The plan's children are its actors in reading order (see the accessible interface).
    QAccessibleEvent event(this, QAccessible::Focus);
    event.setChild(int(found - actors.begin()));
    QAccessible::updateAccessibility(&event);
}

QPoint CPlanView::InsertPoint() const
{
    return m_designerKeys->InsertPoint();
}

bool CPlanView::IsInsertCrossShown() const
{
    return m_designerKeys->IsCursorShown();
}

void CPlanView::OpenKeyboardMenu()
{
    if (!m_model.IsEditMode() || !m_model.CurrentRoom())
        return;
    m_keyboardUsed = true;
    QPoint insertPoint = m_designerKeys->InsertPoint();
    QPoint viewPoint;
    if (const std::shared_ptr<CActor> actor = m_designer->SelectedOnCurrentRoom()) {
        // Below the middle of the picture, so the menu does not cover it.
        viewPoint = Transform().ToView(
            QPoint(actor->m_x + kActorBoxSize.width() / 2, actor->m_y + kActorBoxSize.height()));
    } else {
        m_designerKeys->ShowCursor(true);
        insertPoint = m_designerKeys->InsertPoint();
        viewPoint = Transform().ToView(insertPoint);
    }
    PostMenuCommand(m_designer->OpenKeyboardMenu(insertPoint, viewPoint));
}

bool CPlanView::IsShownActor(const std::shared_ptr<CActor>& actor) const
{
    const std::vector<std::shared_ptr<CActor>> actors = ReadingOrder();
    return actor && !actor->m_deleted.load() &&
           std::find(actors.begin(), actors.end(), actor) != actors.end();
}

void CPlanView::PressActor(const std::shared_ptr<CActor>& actor)
{
    if (!IsShownActor(actor))
        return;
    // What assistive technology was told is up to date before the press changes it.
    Announce();
    if (m_model.IsEditMode()) {
        m_designer->Select(actor);
        m_designerKeys->EndBurst();
        update();
        return;
    }
    TapActor(actor);
    RedrawChanged();
}

void CPlanView::StepDimmer(const std::shared_ptr<CActor>& actor, int step)
{
    if (!IsShownActor(actor) || actor->m_kind != ActorKind::Dimmer)
        return;
    // As the "+" and "-" buttons step it.
    SetDimmerLevel(actor, CDimmerButton::SteppedLevel(actor->m_confirmedValue.load(), step));
}

void CPlanView::SetDimmerLevel(const std::shared_ptr<CActor>& actor, int level)
{
    // A command under way is never changed; a level outside the dimmer's range is none.
    if (!IsShownActor(actor) || actor->m_kind != ActorKind::Dimmer || m_model.IsEditMode() ||
        actor->m_state.load() == ActorState::Sending || level < 0 || level > kDimmerMaxLevel ||
        level == actor->m_confirmedValue.load())
        return;
    Announce();
    if (m_model.QueueActor(actor, level))
        RedrawChanged();
}

void CPlanView::DrawFocusFrame(const CPlanTransform& transform, QPainter& painter)
{
    const std::shared_ptr<CActor> actor = FocusedActor();
    const CRoom* room = m_model.CurrentRoom();
    if (!m_keyboardUsed || !actor || !room || m_model.IsEditMode())
        return;
    const auto& actors = room->Actors();
    if (std::find(actors.begin(), actors.end(), actor) == actors.end())
        return;
    const QRect picture = transform.ToView(QRect(QPoint(actor->m_x, actor->m_y), ActorPictureSize()));
    const QRect outer = picture.adjusted(-kFocusMargin, -kFocusMargin, kFocusMargin - 1, kFocusMargin - 1);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kFocusOuter, 1));
    painter.drawRect(outer);
    painter.setPen(QPen(kFocusInner, 1));
    painter.drawRect(outer.adjusted(1, 1, -1, -1));
}
