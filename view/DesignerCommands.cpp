#include "view/DesignerCommands.h"

#include "dialogs/ObjectPropertiesDlg.h"
#include "dialogs/PictureDlg.h"
#include "dialogs/RoomPropertiesDlg.h"
#include "dialogs/UserPrompts.h"
#include "model/HouseModel.h"
#include "project/ProjectDocument.h"
#include "res/ResourceIds.h"

#include <QWidget>

#include <algorithm>

namespace {

// The dialog's values into the actor; the addressing through the model, which the worker
// reads while it sends.
void CopyDialogValues(CHouseModel& model, const CObjectPropertiesDlg& dialog, CActor& actor)
{
    model.SetAddressing(actor, dialog.m_frame, dialog.m_ip);
    actor.m_kind = dialog.m_kind;
    actor.m_name = dialog.m_name;
}

} // namespace

CDesignerCommands::CDesignerCommands(CHouseModel& model, CProjectDocument& document, QWidget& view,
                                     std::function<void()> changed)
    : m_model(model), m_document(document), m_view(view), m_changed(std::move(changed))
{
}

bool CDesignerCommands::OnCommand(int id)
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

std::shared_ptr<CActor> CDesignerCommands::SelectedOnCurrentRoom() const
{
    const CRoom* room = m_model.CurrentRoom();
    if (!room || !m_selectedActor)
        return nullptr;
    const auto& actors = room->Actors();
    return std::find(actors.begin(), actors.end(), m_selectedActor) == actors.end() ? nullptr
                                                                                    : m_selectedActor;
}

bool CDesignerCommands::Accepted(QDialog& dialog)
{
    const bool accepted = CUserPrompts::Instance().RunDialog(dialog) == QDialog::Accepted;
    // The commands do not redraw for their dialogs' changes; the plan is painted again because
    // the dialog covered it. A compositing window system keeps the covered pixels instead, so
    // the plan asks for that repaint itself once the dialog has closed.
    m_view.update();
    return accepted;
}

void CDesignerCommands::EditActorProperties()
{
    const std::shared_ptr<CActor> actor = SelectedOnCurrentRoom();
    if (!actor)
        return;
    CObjectPropertiesDlg dialog(&m_view);
    dialog.m_systemList = m_model.m_systemList;
    dialog.m_kind = actor->m_kind;
    dialog.m_frame = actor->m_frame;
    dialog.m_ip = actor->m_ip;
    dialog.m_name = actor->m_name;
    if (!Accepted(dialog))
        return;
    // m_useButtons stays: a dimmer keeps its kind of controls until the project is reloaded.
    CopyDialogValues(m_model, dialog, *actor);
    m_document.WriteActor(*actor);
}

void CDesignerCommands::EditActorPictures()
{
    const std::shared_ptr<CActor> actor = SelectedOnCurrentRoom();
    if (!actor)
        return;
    CPictureDlg dialog(&m_view);
    dialog.SetActor(*actor);
    if (Accepted(dialog))
        m_document.WriteActor(*actor);
}

void CDesignerCommands::DeleteSelectedActor()
{
    CRoom* room = m_model.CurrentRoom();
    const std::shared_ptr<CActor> actor = SelectedOnCurrentRoom();
    if (!room || !actor)
        return;
    m_selectedActor.reset();
    m_document.RemoveActor(*room, actor);
    m_changed();
}

void CDesignerCommands::MoveSelectedActor(int target)
{
    CRoom* room = m_model.CurrentRoom();
    const std::shared_ptr<CActor> actor = SelectedOnCurrentRoom();
    if (!room || !actor || target < 0 || target >= m_model.RoomCount() || target == m_model.m_currentRoom)
        return;
    m_document.MoveActorTo(*room, actor, m_model.Room(target));
    m_changed();
}

void CDesignerCommands::CopySelectedActor(int target)
{
    const std::shared_ptr<CActor> actor = SelectedOnCurrentRoom();
    if (!actor || target < 0 || target >= m_model.RoomCount())
        return;
    // No redraw: a copy into this room lies exactly over its source and shows at the next paint.
    m_document.CopyActorTo(*actor, m_model.Room(target));
}

void CDesignerCommands::EditRoomProperties()
{
    CRoom* room = m_model.CurrentRoom();
    if (!room)
        return;
    CRoomPropertiesDlg dialog(&m_view);
    dialog.SetBackgroundPath(room->GetBackgroundPath());
    dialog.SetRoomName(room->m_name);
    if (!Accepted(dialog))
        return;
    m_document.SetBackground(*room, dialog.GetBackgroundPath());
    room->m_name = dialog.GetRoomName();
    m_document.SetName(*room);
}

void CDesignerCommands::InsertActor(int command)
{
    CRoom* room = m_model.CurrentRoom();
    if (!room)
        return;
    CObjectPropertiesDlg dialog(&m_view);
    dialog.m_systemList = m_model.m_systemList;
    if (!Accepted(dialog))
        return;
    const std::shared_ptr<CActor> actor = m_model.AppendActor(*room, m_pressPoint.x(), m_pressPoint.y());
    m_selectedActor = actor;
    CopyDialogValues(m_model, dialog, *actor);
    actor->m_kind = command == ID_INSERT_DIMMER ? ActorKind::Dimmer : ActorKind::Switch;
    // Set for switches too, where it has no effect.
    actor->m_useButtons = actor->System() == kSliderSystem ? 0 : 1;
    m_document.AddActorElement(*room, *actor);
    m_changed();
}

void CDesignerCommands::AddRoom()
{
    m_document.AddRoom();
}
