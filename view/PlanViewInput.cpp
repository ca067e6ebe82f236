#include "view/PlanView.h"

#include "dialogs/UserPrompts.h"
#include "model/HouseModel.h"
#include "model/SendAgain.h"
#include "res/ResourceIds.h"
#include "view/CommandSet.h"
#include "view/DesignerCommands.h"
#include "view/DesignerKeys.h"
#include "view/DimmerControls.h"
#include "view/DragGuard.h"
#include "view/HitTest.h"
#include "view/PlanDrag.h"
#include "view/TapHoldRecognizer.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMetaMethod>
#include <QMouseEvent>

#include <memory>

void CPlanView::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const bool left = event->button() == Qt::LeftButton;
    // The desktop's context-menu button stands for a press held long enough.
    const bool right = event->button() == Qt::RightButton;
    if (!left && !right)
        return;
    // Touch again: the keyboard's focus frame and cross go until a key is used.
    if (m_keyboardUsed) {
        m_keyboardUsed = false;
        update();
    }
    m_designerKeys->ShowCursor(false);
    if (!m_holdRecognizer) {
        m_holdRecognizer = std::make_unique<CTapHoldRecognizer>([this](CTapHoldRecognizer::Outcome outcome) {
            HandlePress(m_holdRecognizer->PressPoint(), outcome == CTapHoldRecognizer::Outcome::Hold);
        });
    }
    // A press with another button already down belongs to the first one.
    if (m_holdRecognizer->IsPending())
        return;

    if (InRoomMenuCorner(rect(), point)) {
        if (RunRoomMenu(point))
            return;
        // The menu took the rest of the gesture (its release, or the press that dismissed
        // it), so there is no hold left to wait for: the press goes on as an ordinary tap.
        HandlePress(point, false);
        return;
    }

    if (right) {
        HandlePress(point, true);
        return;
    }
    m_holdRecognizer->Press(point);
}

void CPlanView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    // The button went up where the plan did not hear it: the drag ends here.
    if (m_drag->IsActive() && !(event->buttons() & Qt::LeftButton)) {
        EndDrag();
        return;
    }
    if (m_holdRecognizer && m_holdRecognizer->IsPending()) {
        m_holdRecognizer->Move(point);
        if (m_holdRecognizer->IsPending())
            return;
    }
    // Only a held button drags, even if the view ever tracks the bare pointer.
    if (event->buttons() & Qt::LeftButton)
        HandleMove(point);
}

void CPlanView::mouseReleaseEvent(QMouseEvent*)
{
    if (m_holdRecognizer)
        m_holdRecognizer->Release();
    EndDrag();
}

void CPlanView::mouseDoubleClickEvent(QMouseEvent*)
{
    // The second press of a double tap is ignored; its release still ends a grab.
}

void CPlanView::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
}

void CPlanView::HandlePress(const QPoint& point, bool hold)
{
    const bool editMode = m_model.IsEditMode();
    if (hold && editMode) {
        if (m_model.RoomCount() > 0)
            OpenContextMenu(point);
        return;
    }
    CRoom* room = m_model.CurrentRoom();
    if (!room)
        return;

    const QPoint framePoint = Transform().ToFrame(point);
    const std::shared_ptr<CActor> hit = HitTest(*room, framePoint);
    m_designer->Select(hit);
    // In run mode an actor held down offers its states to send again.
    if (hold && !editMode) {
        if (hit)
            OpenSendMenu(hit, point);
        return;
    }
    // In edit mode the tap selects (or clears the selection); arrow keys start a new step.
    m_designerKeys->EndBurst();
    if (!hit)
        return;
    if (editMode)
        StartDrag(hit, framePoint);
    else
        TapActor(hit);
    // In run mode only the tapped actor's look changed (the selection frame shows in edit
    // mode alone), so only its place is painted again.
    if (editMode)
        update();
    else
        RedrawChanged();
}

void CPlanView::StartDrag(const std::shared_ptr<CActor>& actor, const QPoint& framePoint)
{
    m_drag->Begin(actor, framePoint);
    m_dragGuard->Arm();
}

bool CPlanView::IsDragging() const
{
    return m_drag->IsActive();
}

void CPlanView::EndDrag()
{
    m_dragGuard->Disarm();
    if (!m_drag->IsActive())
        return;
    m_drag->Finish();
    update();
}

void CPlanView::CancelDrag()
{
    m_dragGuard->Disarm();
    const std::shared_ptr<CActor> actor = m_drag->Actor();
    if (m_drag->Cancel()) {
        m_dimmerControls->PlaceDimmerControls(*actor);
        update();
    }
}

void CPlanView::InterruptPress()
{
    // A press still waiting for the tap-and-hold decision is forgotten: its hold must not
    // open a menu over whatever took the plan's place.
    if (m_holdRecognizer)
        m_holdRecognizer->Cancel();
    EndDrag();
}

void CPlanView::focusOutEvent(QFocusEvent* event)
{
    // A dialog, another window or a menu took the keyboard: the press is over for the plan.
    InterruptPress();
    QWidget::focusOutEvent(event);
}

void CPlanView::hideEvent(QHideEvent* event)
{
    InterruptPress();
    QWidget::hideEvent(event);
}

void CPlanView::TapActor(const std::shared_ptr<CActor>& actor)
{
    // What assistive technology was told is up to date before the tap changes it.
    Announce();
    if (actor->m_kind == ActorKind::Dimmer)
        m_dimmerControls->Toggle(actor);
    else if (actor->m_state.load() != ActorState::Sending)
        m_model.QueueActor(actor, actor->m_confirmedValue.load() == kSwitchOff ? kSwitchOn : kSwitchOff);
}

void CPlanView::OpenSendMenu(const std::shared_ptr<CActor>& actor, const QPoint& point)
{
    std::unique_ptr<QMenu> menu(m_commands->BuildTrackedMenu(CommandPlace::SendMenu, this, {}));
    const std::vector<CSendChoice> choices = SendChoices(m_model, *actor);
    for (QAction* item : menu->actions()) {
        if (item->data().toInt() != ID_SEND_LEVEL)
            continue;
        if (choices.size() > 2)
            item->setText(choices[2].text);
        else
            menu->removeAction(item);
    }
    const int choice = CUserPrompts::Instance().TrackMenu(*menu, mapToGlobal(point));
    menu.reset();
    if (choice != 0)
        m_commands->Dispatch(choice);
}

void CPlanView::SendSelected(size_t choice)
{
    const std::shared_ptr<CActor> actor = m_designer->SelectedActor();
    if (!actor)
        return;
    Announce();
    const std::vector<CSendChoice> choices = SendChoices(m_model, *actor);
    if (choice < choices.size() && SendAgain(m_model, actor, choices[choice].value))
        RedrawChanged();
}

void CPlanView::SyncShownRoom()
{
    CRoom* room = m_model.CurrentRoom();
    if (!room)
        return;
    if (!m_roomSync)
        m_roomSync = std::make_unique<CRoomSync>(m_model);
    Announce();
    if (m_roomSync->Start(*room) > 0)
        RedrawChanged();
}

void CPlanView::OpenContextMenu(const QPoint& point)
{
    // The empty-spot menu's choice travels like a menu command, through the frame once the
    // menu has closed. A plan that no frame listens to runs it itself.
    PostMenuCommand(m_designer->OpenContextMenu(Transform().ToFrame(point), point));
}

void CPlanView::PostMenuCommand(int command)
{
    if (command == 0)
        return;
    if (isSignalConnected(QMetaMethod::fromSignal(&CPlanView::commandPosted)))
        emit commandPosted(command);
    else
        m_commands->Dispatch(command);
}

void CPlanView::HandleMove(const QPoint& point)
{
    // Frame pixels, whatever the scale on screen.
    if (!m_model.IsEditMode() || !m_drag->MoveTo(Transform().ToFrame(point)))
        return;
    // Controls shown beside a dimmer stay beside it.
    m_dimmerControls->PlaceDimmerControls(*m_drag->Actor());
    update();
}

bool CPlanView::RunRoomMenu(const QPoint& point)
{
    const int count = m_model.RoomCount();
    // The last room is listed first. The menu's choice comes back here and nowhere else, so a
    // project with more rooms than the designer adds (a hand-written file) numbers the rest on
    // without clashing with any other command.
    const auto fillRooms = [this, count](const CCommandRow& list, QMenu& into) {
        for (int i = count - 1; i >= 0; --i) {
            QAction* action = into.addAction(m_model.Room(i).m_name);
            action->setData(list.id + i);
            // Only the shown room is checkable: a checkable room that is not shown would draw
            // an empty check box.
            action->setCheckable(i == m_model.m_currentRoom);
            action->setChecked(i == m_model.m_currentRoom);
        }
        return true;
    };
    // The items below the rooms that cannot run now are left out.
    std::unique_ptr<QMenu> menu(m_commands->BuildTrackedMenu(CommandPlace::RoomMenu, this, fillRooms));
    // The separator under the rooms stays even with nothing below it, as the menu lists it.
    menu->setSeparatorsCollapsible(false);

    const int choice = CUserPrompts::Instance().TrackMenu(*menu, mapToGlobal(point));
    menu.reset();
    if (choice == ID_ADD_ROOM || choice == ID_DELETE_ROOM || choice == ID_SYNC_ROOM) {
        const CCommandRow* row = FindCommandRow(choice);
        if (!row || !m_commands->MayRun(*row))
            return false;
        m_commands->Dispatch(choice);
        return true;
    }
    if (choice >= ID_VIEW_FIRST && choice < ID_VIEW_FIRST + count) {
        SwitchToRoom(choice - ID_VIEW_FIRST);
        return true;
    }
    return false;
}

void CPlanView::SwitchToRoom(int index)
{
    ChangeShownRoom([this, index] { m_model.m_currentRoom = index; });
}

void CPlanView::ShowHome()
{
    m_dimmerControls->CloseAll();
    if (m_model.RoomCount() > 0 && m_model.m_currentRoom != 0)
        SwitchToRoom(0);
    update();
}

void CPlanView::DeleteRoomFromMenu()
{
    ChangeShownRoom([this] { m_designer->DeleteRoom(); });
}

void CPlanView::AddRoomFromMenu()
{
    // The new room becomes current; the old room's controls must not stay over it.
    ChangeShownRoom([this] { m_designer->AddRoom(); });
}

void CPlanView::ChangeShownRoom(const std::function<void()>& change)
{
    EndDrag();
    // What assistive technology was told is up to date before the room changes.
    Announce();
    if (CRoom* current = m_model.CurrentRoom())
        m_dimmerControls->HideRoomDimmerControls(*current);
    change();
    if (CRoom* current = m_model.CurrentRoom())
        m_dimmerControls->ShowRoomDimmerControls(*current);
    update();
    Announce();
}
