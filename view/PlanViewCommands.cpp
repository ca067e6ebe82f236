#include "view/PlanView.h"

#include "dialogs/ObjectPropertiesDlg.h"
#include "dialogs/PictureDlg.h"
#include "dialogs/RoomPropertiesDlg.h"
#include "dialogs/UserPrompts.h"
#include "model/HouseModel.h"
#include "res/ResourceIds.h"

#include <QDialog>

#include <algorithm>

namespace {

// The selected actor when it still belongs to room; commands on anything else do nothing.
std::shared_ptr<CActor> ActorOf(const CRoom& room, const std::shared_ptr<CActor>& actor)
{
    if (!actor || std::find(room.m_actors.begin(), room.m_actors.end(), actor) == room.m_actors.end())
        return nullptr;
    return actor;
}

// Values read by the worker thread change only under the structure lock, and only for the
// moment of the copy.
void CopyDialogValues(const CObjectPropertiesDlg& dialog, CActor& actor)
{
    {
        CStructureLock guard(CHouseModel::Instance().m_structureLock);
        actor.m_frame = dialog.m_frame;
        actor.m_ip = dialog.m_ip;
    }
    actor.m_kind = dialog.m_kind;
    actor.m_name = dialog.m_name;
}

// Runs a dialog over the plan. The commands do not redraw for their dialogs' changes; the plan
// is painted again because the dialog covered it. A compositing window system keeps the covered
// pixels instead, so the view asks for that repaint itself once the dialog has closed.
bool Accepted(QWidget& view, QDialog& dialog)
{
    const bool accepted = CUserPrompts::Instance().RunDialog(dialog) == QDialog::Accepted;
    view.update();
    return accepted;
}

} // namespace

bool CPlanView::OnDesignerCommand(int id)
{
    if (id >= ID_MOVE_FIRST && id <= ID_MOVE_LAST) {
        MoveSelectedActor(id - ID_MOVE_FIRST);
        return true;
    }
    if (id >= ID_COPY_FIRST && id <= ID_COPY_LAST) {
        CopySelectedActor(id - ID_COPY_FIRST);
        return true;
    }
    switch (id) {
    case ID_OBJ_PROPERTIES:
        EditActorProperties();
        return true;
    case ID_OBJ_PICTURES:
        EditActorPictures();
        return true;
    case ID_OBJ_DELETE:
        DeleteSelectedActor();
        return true;
    case ID_ROOM_PROPERTIES:
        EditRoomProperties();
        return true;
    case ID_INSERT_SWITCH:
    case ID_INSERT_DIMMER:
        InsertActor(id);
        return true;
    default:
        return false;
    }
}

void CPlanView::EditActorProperties()
{
    CRoom* room = CHouseModel::Instance().CurrentRoom();
    if (!room)
        return;
    const std::shared_ptr<CActor> actor = ActorOf(*room, m_selectedActor);
    if (!actor)
        return;
    CObjectPropertiesDlg dialog(this);
    dialog.m_kind = actor->m_kind;
    dialog.m_frame = actor->m_frame;
    dialog.m_ip = actor->m_ip;
    dialog.m_name = actor->m_name;
    if (!Accepted(*this, dialog))
        return;
    // m_useButtons stays: a dimmer keeps its kind of controls until the project is reloaded.
    CopyDialogValues(dialog, *actor);
    room->WriteActor(*actor);
}

void CPlanView::EditActorPictures()
{
    CRoom* room = CHouseModel::Instance().CurrentRoom();
    if (!room)
        return;
    const std::shared_ptr<CActor> actor = ActorOf(*room, m_selectedActor);
    if (!actor)
        return;
    CPictureDlg dialog(this);
    dialog.SetActor(*actor);
    if (Accepted(*this, dialog))
        room->WriteActor(*actor);
}

void CPlanView::DeleteSelectedActor()
{
    CRoom* room = CHouseModel::Instance().CurrentRoom();
    if (!room)
        return;
    const std::shared_ptr<CActor> actor = ActorOf(*room, m_selectedActor);
    if (!actor)
        return;
    if (room->m_selected == actor)
        room->m_selected.reset();
    m_selectedActor.reset();
    // Shown controls would otherwise stay on the plan until the last owner lets the actor go.
    HideDimmerControls(*actor);
    room->RemoveActor(actor);
    update();
}

void CPlanView::MoveSelectedActor(int target)
{
    CHouseModel& model = CHouseModel::Instance();
    CRoom* room = model.CurrentRoom();
    if (!room || target < 0 || target >= model.RoomCount() || target == model.m_currentRoom)
        return;
    const std::shared_ptr<CActor> actor = ActorOf(*room, m_selectedActor);
    if (!actor)
        return;
    // The moved actor is gone from this plan, so a drag here must not reach it any more.
    if (room->m_selected == actor)
        room->m_selected.reset();
    // Its shown controls leave with it; m_popupShown stays, so they come back with its room.
    HideDimmerControls(*actor);
    room->MoveActorTo(actor, model.Room(target));
    update();
}

void CPlanView::CopySelectedActor(int target)
{
    CHouseModel& model = CHouseModel::Instance();
    CRoom* room = model.CurrentRoom();
    if (!room || target < 0 || target >= model.RoomCount())
        return;
    const std::shared_ptr<CActor> actor = ActorOf(*room, m_selectedActor);
    if (!actor)
        return;
    // No redraw: a copy into this room lies exactly over its source and shows at the next paint.
    room->CopyActorTo(*actor, model.Room(target));
}

void CPlanView::EditRoomProperties()
{
    CRoom* room = CHouseModel::Instance().CurrentRoom();
    if (!room)
        return;
    CRoomPropertiesDlg dialog(this);
    dialog.SetBackgroundPath(room->GetBackgroundPath());
    dialog.SetRoomName(room->m_name);
    if (!Accepted(*this, dialog))
        return;
    room->SetBackground(dialog.GetBackgroundPath());
    room->m_name = dialog.GetRoomName();
    room->SetName();
}

void CPlanView::InsertActor(int command)
{
    CRoom* room = CHouseModel::Instance().CurrentRoom();
    if (!room)
        return;
    CObjectPropertiesDlg dialog(this);
    if (!Accepted(*this, dialog))
        return;
    const std::shared_ptr<CActor> actor = room->AppendActor(m_pressPoint.x(), m_pressPoint.y());
    m_selectedActor = actor;
    CopyDialogValues(dialog, *actor);
    actor->m_kind = command == ID_INSERT_DIMMER ? ActorKind::Dimmer : ActorKind::Switch;
    // Set for switches too, where it has no effect.
    actor->m_useButtons = actor->System() == kSliderSystem ? 0 : 1;
    room->AddActorElement(*actor);
    update();
}
