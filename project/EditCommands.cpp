#include "project/EditCommands.h"

#include "model/HouseModel.h"
#include "project/ProjectDocument.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// Arrow-key moves of one burst merge; every other command stands alone.
constexpr int kNudgeCommandId = 1;

// The steps' names, as "Rückgängig" and "Wiederholen" in the edit menu show them.
const char kInsertText[] = QT_TRANSLATE_NOOP("CEditCommands", "Objekt einfügen");
const char kDeleteText[] = QT_TRANSLATE_NOOP("CEditCommands", "Löschen");
const char kMoveText[] = QT_TRANSLATE_NOOP("CEditCommands", "Verschieben nach %1");
const char kCopyText[] = QT_TRANSLATE_NOOP("CEditCommands", "Kopieren nach %1");
const char kRoomEditText[] = QT_TRANSLATE_NOOP("CEditCommands", "Raumeigenschaften");
const char kAddRoomText[] = QT_TRANSLATE_NOOP("CEditCommands", "Raum Hinzufügen");
const char kDeleteRoomText[] = QT_TRANSLATE_NOOP("CEditCommands", "Raum löschen");
const char kGatewayMoveText[] = QT_TRANSLATE_NOOP("CEditCommands", "Gateway-Adresse ändern");

QString Text(const char* text)
{
    return QCoreApplication::translate("CEditCommands", text);
}

// Compares addresses, so two rooms of the same name stay distinct; -1 when the room is not in the
// model.
int IndexOf(const CHouseModel& model, const CRoom* room)
{
    for (int i = 0; i < model.RoomCount(); ++i) {
        if (&model.Room(i) == room)
            return i;
    }
    return -1;
}

} // namespace

CActorValues ValuesOf(const CActor& actor)
{
    // Filled by position: the order here must follow the declaration order of the fields in
    // CActorValues.
    return CActorValues{actor.m_x,    actor.m_y,     actor.m_name,       actor.m_ip,
                        actor.m_kind, actor.m_frame, actor.m_picturePath};
}

CActorEdit::CActorEdit(CEditTarget target, std::shared_ptr<CActor> actor, const CActorValues& before,
                       const CActorValues& after, const QString& text, int burst, QUndoCommand* parent)
    : QUndoCommand(text, parent), m_target(target), m_actor(std::move(actor)), m_before(before),
      m_after(after), m_burst(burst)
{
}

void CActorEdit::Apply(const CActorValues& values)
{
    CActor& actor = *m_actor;
    actor.m_x = values.x;
    actor.m_y = values.y;
    actor.m_name = values.name;
    actor.m_kind = values.kind;
    actor.m_picturePath = values.picturePath;
    // The worker reads the addressing while it sends.
    m_target.model.SetAddressing(actor, values.frame, values.ip);
    // The save rewrites every actor from these values anyway; writing the element now keeps
    // the document in step for anything that reads it before.
    m_target.document.WriteActor(actor);
}

void CActorEdit::undo()
{
    Apply(m_before);
}

void CActorEdit::redo()
{
    Apply(m_after);
}

std::unique_ptr<QUndoCommand> MakeGatewayMove(CEditTarget target, const QString& from, const QString& to)
{
    const QString text = QCoreApplication::translate("CEditCommands", kGatewayMoveText);
    auto step = std::make_unique<QUndoCommand>(text);
    for (const std::shared_ptr<CRoom>& room : target.model.Rooms()) {
        for (const std::shared_ptr<CActor>& actor : room->Actors()) {
            // Compared as the link reads addresses: blanks around them are no part of them.
            if (actor->m_ip.trimmed() != from.trimmed())
                continue;
            const CActorValues before = ValuesOf(*actor);
            CActorValues after = before;
            after.ip = to.trimmed();
            new CActorEdit(target, actor, before, after, text, 0, step.get());
        }
    }
    if (step->childCount() == 0)
        return nullptr;
    return step;
}

QString GatewayAddressToMove(const CHouseModel& model, const QString& address)
{
    QString other;
    for (const std::shared_ptr<CRoom>& room : model.Rooms()) {
        for (const std::shared_ptr<CActor>& actor : room->Actors()) {
            const QString ip = actor->m_ip.trimmed();
            if (ip.isEmpty() || ip == address.trimmed() || ip == other)
                continue;
            if (!other.isEmpty())
                return QString();
            other = ip;
        }
    }
    return other;
}

int CActorEdit::id() const
{
    // Qt never merges commands whose id is -1, so an edit with burst 0 stays a step of its own.
    return m_burst != 0 ? kNudgeCommandId : -1;
}

bool CActorEdit::mergeWith(const QUndoCommand* other)
{
    // The stack offers only a command with the same id, and in this file only CActorEdit returns
    // one other than -1, so the cast holds.
    const auto* next = static_cast<const CActorEdit*>(other);
    if (next->m_burst != m_burst || next->m_actor != m_actor)
        return false;
    // m_before stays: nudges of x from 10 to 11 and 11 to 12 become one step from 10 to 12.
    m_after = next->m_after;
    // Moved there and back: nothing is left to undo.
    setObsolete(m_after == m_before);
    return true;
}

CInsertActor::CInsertActor(CEditTarget target, std::shared_ptr<CRoom> room, std::shared_ptr<CActor> actor)
    : QUndoCommand(Text(kInsertText)), m_target(target), m_room(std::move(room)), m_actor(std::move(actor))
{
}

void CInsertActor::undo()
{
    m_place = m_target.document.TakeActor(*m_room, m_actor);
}

void CInsertActor::redo()
{
    // The first run creates the element; later ones put back the same actor and element where undo
    // found them.
    if (m_done) {
        m_target.document.PutActor(*m_room, m_actor, m_place);
        return;
    }
    m_done = true;
    m_target.model.AppendActor(*m_room, m_actor);
    m_target.document.AddActorElement(*m_room, *m_actor);
}

CDeleteActor::CDeleteActor(CEditTarget target, std::shared_ptr<CRoom> room, std::shared_ptr<CActor> actor)
    : QUndoCommand(Text(kDeleteText)), m_target(target), m_room(std::move(room)), m_actor(std::move(actor))
{
}

void CDeleteActor::undo()
{
    m_target.document.PutActor(*m_room, m_actor, m_place);
}

void CDeleteActor::redo()
{
    m_place = m_target.document.TakeActor(*m_room, m_actor);
}

CMoveActor::CMoveActor(CEditTarget target, std::shared_ptr<CRoom> from, std::shared_ptr<CActor> actor,
                       std::shared_ptr<CRoom> to)
    : QUndoCommand(Text(kMoveText).arg(to->m_name)), m_target(target), m_from(std::move(from)),
      m_actor(std::move(actor)), m_to(std::move(to))
{
}

void CMoveActor::undo()
{
    CActorPlace taken = m_target.document.TakeActor(*m_to, m_actor);
    // redo() moved the element out of m_source, so it is fetched back here; the indices there
    // still give the old place in m_from.
    m_source.element = std::move(taken.element);
    m_target.document.PutActor(*m_from, m_actor, m_source);
}

void CMoveActor::redo()
{
    m_source = m_target.document.TakeActor(*m_from, m_actor);
    // Asked once the actor is out, so its own old entry cannot count towards the end.
    CActorPlace end = m_target.document.EndOf(*m_to);
    end.element = std::move(m_source.element);
    m_target.document.PutActor(*m_to, m_actor, end);
}

CCopyActor::CCopyActor(CEditTarget target, std::shared_ptr<CActor> source, std::shared_ptr<CRoom> to)
    : QUndoCommand(Text(kCopyText).arg(to->m_name)), m_target(target), m_source(std::move(source)),
      m_to(std::move(to))
{
}

void CCopyActor::undo()
{
    m_place = m_target.document.TakeActor(*m_to, m_copy);
}

void CCopyActor::redo()
{
    // Only the first run copies. Later ones bring back the same object, so commands that hold a
    // pointer to the copy still act on the right actor.
    if (m_copy)
        m_target.document.PutActor(*m_to, m_copy, m_place);
    else
        m_copy = m_target.document.CopyActorTo(*m_source, *m_to);
}

CRoomEdit::CRoomEdit(CEditTarget target, std::shared_ptr<CRoom> room, const QString& name,
                     const QString& background)
    : QUndoCommand(Text(kRoomEditText)), m_target(target),
      m_room(std::move(room)), m_name{m_room->m_name, name}, m_background{m_room->GetBackgroundPath(),
                                                                          background}
{
}

void CRoomEdit::undo()
{
    m_target.document.RestoreAttributes(*m_room, m_attributes);
    m_room->m_name = m_name[0];
    m_room->SetBackgroundPath(m_background[0]);
}

void CRoomEdit::redo()
{
    // Must be read before the two setters below change the element, or undo would restore the new
    // values.
    m_attributes = m_target.document.AttributesOf(*m_room);
    m_target.document.SetBackground(*m_room, m_background[1]);
    // SetName is given only the room, so the room must carry the new name first.
    m_room->m_name = m_name[1];
    m_target.document.SetName(*m_room);
}

CAddRoom::CAddRoom(CEditTarget target)
    : QUndoCommand(Text(kAddRoomText)), m_target(target), m_shownBefore(target.model.m_currentRoom)
{
}

void CAddRoom::undo()
{
    m_place = m_target.document.TakeRoom(IndexOf(m_target.model, m_room.get()));
    m_target.model.m_currentRoom = m_shownBefore;
}

void CAddRoom::redo()
{
    if (m_room) {
        m_target.document.PutRoom(m_room, m_place);
        m_target.model.m_currentRoom = m_place.roomIndex;
        return;
    }
    const int rooms = m_target.model.RoomCount();
    m_target.document.AddRoom();
    // A grown room count is the sign that a room was added; otherwise the command marks itself
    // obsolete and the stack drops it.
    if (m_target.model.RoomCount() > rooms)
        m_room = m_target.model.Rooms().back();
    else
        setObsolete(true);
}

CDeleteRoom::CDeleteRoom(CEditTarget target, int index)
    : QUndoCommand(Text(kDeleteRoomText)), m_target(target), m_index(index),
      m_shownBefore(target.model.m_currentRoom), m_room(target.model.Rooms().at(index))
{
}

void CDeleteRoom::undo()
{
    m_target.document.PutRoom(m_room, m_place);
    m_target.model.m_currentRoom = m_shownBefore;
}

void CDeleteRoom::redo()
{
    m_place = m_target.document.TakeRoom(m_index);
    // The room that took its place is shown, or the one before when it was the last.
    CHouseModel& model = m_target.model;
    // With rooms 0 to 2 and room 2 shown, deleting 0 or 2 gives 1; with room 1 shown, deleting 1
    // keeps 1, now the former room 2. The max keeps 0 when no room is left.
    if (model.m_currentRoom > m_index || model.m_currentRoom >= model.RoomCount())
        model.m_currentRoom = std::max(0, model.m_currentRoom - 1);
}
