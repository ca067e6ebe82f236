#include "view/PlanView.h"

#include "dialogs/UserPrompts.h"
#include "model/HouseModel.h"
#include "res/MenuResources.h"
#include "res/ResourceIds.h"
#include "view/HitTest.h"
#include "view/TapHoldRecognizer.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>

#include <memory>

namespace {

// The tap area of the room menu in the top-right corner, the size of its marker.
constexpr int kRoomMenuCorner = 16;

const QString kAddRoomText = QStringLiteral("Raum Hinzufügen");

bool InRoomMenuCorner(const QRect& client, const QPoint& point)
{
    return point.x() >= client.right() + 1 - kRoomMenuCorner && point.y() < client.top() + kRoomMenuCorner;
}

} // namespace

void CPlanView::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const bool left = event->button() == Qt::LeftButton;
    // The desktop's context-menu button stands for a press held long enough.
    const bool right = event->button() == Qt::RightButton;
    if (!left && !right)
        return;
    if (!m_holdRecognizer) {
        m_holdRecognizer = std::make_shared<CTapHoldRecognizer>([this](CTapHoldRecognizer::EOutcome outcome) {
            HandlePress(m_holdRecognizer->PressPoint(), outcome == CTapHoldRecognizer::EOutcome::Hold);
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
    if (CRoom* room = CHouseModel::Instance().CurrentRoom())
        room->m_pressed = false;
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
    CHouseModel& model = CHouseModel::Instance();
    const bool editMode = model.IsEditMode();
    if (hold && editMode) {
        if (model.RoomCount() > 0)
            OpenContextMenu(point);
        return;
    }
    // In run mode a hold is a tap: a switch held down toggles once the hold is recognised.
    CRoom* room = model.CurrentRoom();
    if (!room)
        return;

    m_selectedActor = HitTest(*room, point);
    if (m_selectedActor && !editMode && m_selectedActor->m_kind == ActorKind::Dimmer) {
        CActor& dimmer = *m_selectedActor;
        const bool shown = dimmer.m_useButtons ? !dimmer.m_plusButton.isNull() : !dimmer.m_slider.isNull();
        if (shown) {
            HideDimmerControls(dimmer);
            dimmer.m_popupShown = false;
        } else {
            ShowDimmerControls(dimmer);
            dimmer.m_popupShown = true;
        }
    }

    room->m_selected = HitTest(*room, point);
    if (!room->m_selected)
        return;
    CActor& actor = *room->m_selected;
    if (!editMode && actor.m_kind == ActorKind::Switch && actor.m_state.load() != ActorState::Sending)
        model.QueueActor(room->m_selected,
                         actor.m_confirmedValue.load() == kSwitchOff ? kSwitchOn : kSwitchOff);
    room->m_pressed = true;
    room->m_grabOffset = point - QPoint(actor.m_x, actor.m_y);
    update();
}

void CPlanView::HandleMove(const QPoint& point)
{
    CHouseModel& model = CHouseModel::Instance();
    CRoom* room = model.CurrentRoom();
    if (!room || !room->m_pressed || !room->m_selected || !model.IsEditMode())
        return;
    // Not clamped: an actor may be dragged partly or wholly out of the view.
    const QPoint position = point - room->m_grabOffset;
    CActor& actor = *room->m_selected;
    actor.m_x = position.x();
    actor.m_y = position.y();
    // Controls shown beside a dimmer stay beside it.
    PlaceDimmerControls(actor);
    update();
}

bool CPlanView::RunRoomMenu(const QPoint& point)
{
    const std::vector<CMenuItemDesc>& resource = MenuResource(IDR_VIEWSMENU);
    if (resource.empty())
        return false;
    std::unique_ptr<QMenu> menu(BuildPopupMenu(resource.front(), this));
    CHouseModel& model = CHouseModel::Instance();
    const int count = model.RoomCount();
    if (count < kMaxRooms && model.IsEditMode())
        menu->addAction(kAddRoomText)->setData(ID_ADD_ROOM);
    // Each room goes to the top, so the last room is listed first. The menu's choice comes
    // back here and nowhere else, so a project with more rooms than the designer adds (a
    // hand-written file) numbers the rest on without clashing with any other command.
    for (int i = 0; i < count; ++i) {
        auto* action = new QAction(model.Room(i).m_name, menu.get());
        action->setData(ID_VIEW_FIRST + i);
        action->setCheckable(true);
        action->setChecked(i == model.m_currentRoom);
        menu->insertAction(menu->actions().value(0), action);
    }

    const int choice = CUserPrompts::Instance().TrackMenu(*menu, mapToGlobal(point));
    if (choice == ID_ADD_ROOM && count < kMaxRooms && model.IsEditMode()) {
        AddRoomFromMenu();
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
    CHouseModel& model = CHouseModel::Instance();
    if (CRoom* current = model.CurrentRoom())
        HideRoomDimmerControls(*current);
    ShowRoomDimmerControls(model.Room(index));
    model.m_currentRoom = index;
    update();
}

void CPlanView::AddRoomFromMenu()
{
    CHouseModel& model = CHouseModel::Instance();
    // The new room becomes current; the old room's controls must not stay over it.
    if (CRoom* current = model.CurrentRoom())
        HideRoomDimmerControls(*current);
    model.AddRoom();
    if (CRoom* current = model.CurrentRoom())
        ShowRoomDimmerControls(*current);
    update();
}
