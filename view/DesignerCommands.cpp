#include "view/DesignerCommands.h"

#include "dialogs/ObjectPropertiesDlg.h"
#include "dialogs/PictureDlg.h"
#include "dialogs/RoomPropertiesDlg.h"
#include "dialogs/UserPrompts.h"
#include "model/HouseModel.h"
#include "project/EditCommands.h"
#include "project/ProjectDocument.h"
#include "res/ResourceIds.h"
#include "view/CommandSet.h"
#include "view/HitTest.h"

#include <QCoreApplication>
#include <QUndoStack>
#include <QWidget>

#include <algorithm>

namespace {

// The dialog's values over an actor's current ones.
CActorValues WithDialogValues(CActorValues values, const CObjectPropertiesDlg& dialog)
{
    // Only the fields the dialog edits are replaced; position and picture path pass through from
    // values.
    values.kind = dialog.m_kind;
    values.name = dialog.m_name;
    values.frame = dialog.m_frame;
    values.ip = dialog.m_ip;
    return values;
}

// The steps' names, as "Rückgängig" and "Wiederholen" in the edit menu show them.
const char kPropertiesText[] = QT_TRANSLATE_NOOP("CDesignerCommands", "Eigenschaften");
const char kPicturesText[] = QT_TRANSLATE_NOOP("CDesignerCommands", "Ansicht");
const char kMoveText[] = QT_TRANSLATE_NOOP("CDesignerCommands", "Verschieben");
const char kFetchText[] = QT_TRANSLATE_NOOP("CDesignerCommands", "Alle Objekte in den Plan holen");

QString StepText(const char* text)
{
    return QCoreApplication::translate("CDesignerCommands", text);
}

} // namespace

// The view is the connection's context object, so Qt drops the connection when the view goes. The
// lambda captures this object, which therefore has to live as long as the history can still
// signal.
CDesignerCommands::CDesignerCommands(CHouseModel& model, CProjectDocument& document, QWidget& view,
                                     std::function<void()> changed)
    : m_model(model), m_document(document), m_view(view), m_changed(std::move(changed))
{
    // One way in for every change of the shape: a command pushed, undone or redone.
    QObject::connect(&m_document.History(), &QUndoStack::indexChanged, &m_view, [this] { m_changed(); });
}

void CDesignerCommands::BindCommands(CCommandSet& commands)
{
    m_commands = &commands;
    const CommandOwner owner = CommandOwner::Designer;
    commands.BindRoomList(owner, ID_MOVE_FIRST, [this](int room) { MoveSelectedActor(room); });
    commands.BindRoomList(owner, ID_COPY_FIRST, [this](int room) { CopySelectedActor(room); });
    commands.Bind(owner, ID_OBJ_PROPERTIES, [this] { EditActorProperties(); });
    commands.Bind(owner, ID_OBJ_PICTURES, [this] { EditActorPictures(); });
    commands.Bind(owner, ID_OBJ_DELETE, [this] { DeleteSelectedActor(); });
    commands.Bind(owner, ID_ROOM_PROPERTIES, [this] { EditRoomProperties(); });
    commands.Bind(owner, ID_INSERT_SWITCH, [this] { InsertActor(ID_INSERT_SWITCH); });
    commands.Bind(owner, ID_INSERT_DIMMER, [this] { InsertActor(ID_INSERT_DIMMER); });
}

// The shared pointer keeps an actor alive after it was deleted or the room was switched, so a
// non-null selection proves nothing. Searching the current room by pointer keeps commands off an
// actor that is no longer shown there.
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

void CDesignerCommands::Push(QUndoCommand* command)
{
    // The stack takes ownership and calls the command's redo at once, so callers describe the
    // change and leave carrying it out to the command. The stack may merge and delete the command,
    // so the pointer must not be used afterwards.
    m_document.History().push(command);
}

CEditTarget CDesignerCommands::Target() const
{
    return CEditTarget{m_model, m_document};
}

std::shared_ptr<CRoom> CDesignerCommands::CurrentRoomShared() const
{
    // Guards the index below, which is only usable while there is a current room.
    if (!m_model.CurrentRoom())
        return nullptr;
    return m_model.Rooms()[m_model.m_currentRoom];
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
    const CActorValues before = ValuesOf(*actor);
    const CActorValues after = WithDialogValues(before, dialog);
    // OK without a change is no step and no unsaved change.
    if (after != before)
        Push(new CActorEdit(Target(), actor, before, after, StepText(kPropertiesText)));
}

void CDesignerCommands::EditActorPictures()
{
    const std::shared_ptr<CActor> actor = SelectedOnCurrentRoom();
    if (!actor)
        return;
    CPictureDlg dialog(&m_view);
    dialog.m_picturePath = actor->m_picturePath;
    if (!Accepted(dialog))
        return;
    const CActorValues before = ValuesOf(*actor);
    CActorValues after = before;
    after.picturePath = dialog.m_picturePath;
    if (after != before)
        Push(new CActorEdit(Target(), actor, before, after, StepText(kPicturesText)));
}

void CDesignerCommands::DeleteSelectedActor()
{
    const std::shared_ptr<CActor> actor = SelectedOnCurrentRoom();
    if (!actor)
        return;
    // Cleared before the push because the change callback runs inside it and should already find
    // no selection. The local pointer keeps the actor alive for the command.
    m_selectedActor.reset();
    Push(new CDeleteActor(Target(), CurrentRoomShared(), actor));
}

void CDesignerCommands::MoveSelectedActor(int target)
{
    const std::shared_ptr<CActor> actor = SelectedOnCurrentRoom();
    // A move to the room the actor is already in is refused, while CopySelectedActor accepts the
    // current room as a target.
    if (!actor || target < 0 || target >= m_model.RoomCount() || target == m_model.m_currentRoom)
        return;
    Push(new CMoveActor(Target(), CurrentRoomShared(), actor, m_model.Rooms()[target]));
}

void CDesignerCommands::CopySelectedActor(int target)
{
    const std::shared_ptr<CActor> actor = SelectedOnCurrentRoom();
    if (!actor || target < 0 || target >= m_model.RoomCount())
        return;
    Push(new CCopyActor(Target(), actor, m_model.Rooms()[target]));
}

void CDesignerCommands::EditRoomProperties()
{
    const std::shared_ptr<CRoom> room = CurrentRoomShared();
    if (!room)
        return;
    CRoomPropertiesDlg dialog(&m_view);
    dialog.SetBackgroundPath(room->GetBackgroundPath());
    dialog.SetRoomName(room->m_name);
    if (!Accepted(dialog))
        return;
    // Compared here because closing with OK and nothing changed should leave neither an undo step
    // nor an unsaved change.
    if (dialog.GetRoomName() != room->m_name || dialog.GetBackgroundPath() != room->GetBackgroundPath())
        Push(new CRoomEdit(Target(), room, dialog.GetRoomName(), dialog.GetBackgroundPath()));
}

void CDesignerCommands::InsertActor(int command)
{
    const std::shared_ptr<CRoom> room = CurrentRoomShared();
    if (!room)
        return;
    CObjectPropertiesDlg dialog(&m_view);
    dialog.m_systemList = m_model.m_systemList;
    if (!Accepted(dialog))
        return;
    // The actor is filled in completely before the command puts it into the room, so it does not
    // appear half set up. m_pressPoint is in frame pixels, like actor positions.
    auto actor = std::make_shared<CActor>(m_pressPoint.x(), m_pressPoint.y());
    actor->m_kind = command == ID_INSERT_DIMMER ? ActorKind::Dimmer : ActorKind::Switch;
    actor->m_name = dialog.m_name;
    actor->m_frame = dialog.m_frame;
    actor->m_ip = dialog.m_ip;
    // Set for switches too, where it has no effect.
    actor->m_useButtons = actor->System() == kSliderSystem ? 0 : 1;
    // Set only once the dialog was accepted, so cancelling keeps the earlier selection. Until the
    // push has run, SelectedOnCurrentRoom still gives null for the new actor.
    m_selectedActor = actor;
    Push(new CInsertActor(Target(), room, actor));
}

void CDesignerCommands::AddRoom()
{
    Push(new CAddRoom(Target()));
}

void CDesignerCommands::DeleteRoom()
{
    if (m_model.CurrentRoom())
        Push(new CDeleteRoom(Target(), m_model.m_currentRoom));
}

void CDesignerCommands::MoveActorBy(const std::shared_ptr<CActor>& actor, int dx, int dy, int burst)
{
    if (!actor)
        return;
    const CActorValues before = ValuesOf(*actor);
    CActorValues after = before;
    const QPoint to = ClampToPlan(QPoint(before.x + dx, before.y + dy), QPoint(before.x, before.y));
    after.x = to.x();
    after.y = to.y();
    if (after != before)
        Push(new CActorEdit(Target(), actor, before, after, StepText(kMoveText), burst));
}

void CDesignerCommands::FinishDrag(const std::shared_ptr<CActor>& actor, const QPoint& from)
{
    if (!actor || QPoint(actor->m_x, actor->m_y) == from)
        return;
    CActorValues before = ValuesOf(*actor);
    const CActorValues after = before;
    before.x = from.x();
    before.y = from.y();
    Push(new CActorEdit(Target(), actor, before, after, StepText(kMoveText)));
}

QPoint CDesignerCommands::ClampToPlan(const QPoint& position, const QPoint& from) const
{
    // An actor the file already places outside may stay there; it only never goes further out.
    const QSize plan = m_model.m_planSize;
    // last is the greatest coordinate at which the box still fits. With last 200 and an actor
    // already at 230, a move to 240 stops at 230, a move to 210 is taken as it is, and from there
    // the limit is 210.
    const auto clamp = [](int value, int was, int last) {
        // Including was in both bounds keeps low <= was <= high, the order std::clamp requires,
        // even if the plan is smaller than the box and last is negative.
        const int low = std::min(0, was);
        const int high = std::max(last, was);
        return std::clamp(value, low, high);
    };
    return QPoint(clamp(position.x(), from.x(), plan.width() - kActorBoxSize.width()),
                  clamp(position.y(), from.y(), plan.height() - kActorBoxSize.height()));
}

void CDesignerCommands::FetchAllIntoPlan()
{
    auto* fetch = new QUndoCommand(StepText(kFetchText));
    const QSize plan = m_model.m_planSize;
    for (const std::shared_ptr<CRoom>& room : m_model.Rooms()) {
        for (const std::shared_ptr<CActor>& actor : room->Actors()) {
            const CActorValues before = ValuesOf(*actor);
            CActorValues after = before;
            after.x = std::clamp(before.x, 0, std::max(0, plan.width() - kActorBoxSize.width()));
            after.y = std::clamp(before.y, 0, std::max(0, plan.height() - kActorBoxSize.height()));
            if (after != before)
                new CActorEdit(Target(), actor, before, after, fetch->text(), 0, fetch);
        }
    }
    if (fetch->childCount() == 0) {
        delete fetch;
        return;
    }
    Push(fetch);
}
