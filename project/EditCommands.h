#pragma once

#include "model/ActorTypes.h"
#include "project/DocumentPlaces.h"

#include <QString>
#include <QUndoCommand>

#include <array>
#include <cstdint>
#include <memory>

class CActor;
class CHouseModel;
class CProjectDocument;
class CRoom;

// The designer's changes as commands on the document's history. Each does and undoes itself
// on the house model and the project document together, so that after any run of changes and
// their undo a save writes the same bytes as before them, and redo brings the changed file
// back. Undo and redo always find the project exactly as the command left it.

// What the designer edits of one actor in place; everything else of it stays.
struct CActorValues
{
    int x = 0;
    int y = 0;
    QString name;
    QString ip;
    ActorKind kind = ActorKind::Switch;
    std::array<uint8_t, kFrameSize> frame{};
    std::array<QString, kPictureSlots> picturePath;

    bool operator==(const CActorValues&) const = default;
};
CActorValues ValuesOf(const CActor& actor);

// The project a command works on.
struct CEditTarget
{
    CHouseModel& model;
    CProjectDocument& document;
};

// New values for one actor (a drag, a nudge, a properties or pictures dialog).
class CActorEdit : public QUndoCommand
{
public:
    // burst: arrow-key moves of one run carry the same non-zero number and become one step.
    CActorEdit(CEditTarget target, std::shared_ptr<CActor> actor, const CActorValues& before,
               const CActorValues& after, const QString& text, int burst = 0, QUndoCommand* parent = nullptr);
    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

private:
    void Apply(const CActorValues& values);

    CEditTarget m_target;
    std::shared_ptr<CActor> m_actor;
    CActorValues m_before;
    CActorValues m_after;
    int m_burst;
};

// Every actor that sends to the gateway address `from` sends to `to` instead, as one step of
// the history (a gateway that moved). Null when no actor sends to `from`.
std::unique_ptr<QUndoCommand> MakeGatewayMove(CEditTarget target, const QString& from, const QString& to);
// The one gateway address other than `address` that the project's actors send to, the one a
// gateway found at `address` has moved from; empty when they name only `address`, none, or
// several others (several gateways: nothing says which one moved).
QString GatewayAddressToMove(const CHouseModel& model, const QString& address);

// "Objekt einfügen": actor, filled in by the caller, goes to the end of room.
class CInsertActor : public QUndoCommand
{
public:
    CInsertActor(CEditTarget target, std::shared_ptr<CRoom> room, std::shared_ptr<CActor> actor);
    void undo() override;
    void redo() override;

private:
    CEditTarget m_target;
    std::shared_ptr<CRoom> m_room;
    std::shared_ptr<CActor> m_actor;
    CActorPlace m_place;
    bool m_done = false;
};

// "löschen", and Delete on the selected actor.
class CDeleteActor : public QUndoCommand
{
public:
    CDeleteActor(CEditTarget target, std::shared_ptr<CRoom> room, std::shared_ptr<CActor> actor);
    void undo() override;
    void redo() override;

private:
    CEditTarget m_target;
    std::shared_ptr<CRoom> m_room;
    std::shared_ptr<CActor> m_actor;
    CActorPlace m_place;
};

// "verschieben": the actor goes to the end of another room.
class CMoveActor : public QUndoCommand
{
public:
    CMoveActor(CEditTarget target, std::shared_ptr<CRoom> from, std::shared_ptr<CActor> actor,
               std::shared_ptr<CRoom> to);
    void undo() override;
    void redo() override;

private:
    CEditTarget m_target;
    std::shared_ptr<CRoom> m_from;
    std::shared_ptr<CActor> m_actor;
    std::shared_ptr<CRoom> m_to;
    CActorPlace m_source;
};

// "kopieren": a copy of the actor at the end of a room, which may be its own.
class CCopyActor : public QUndoCommand
{
public:
    CCopyActor(CEditTarget target, std::shared_ptr<CActor> source, std::shared_ptr<CRoom> to);
    void undo() override;
    void redo() override;
    const std::shared_ptr<CActor>& Copy() const { return m_copy; }

private:
    CEditTarget m_target;
    std::shared_ptr<CActor> m_source;
    std::shared_ptr<CRoom> m_to;
    std::shared_ptr<CActor> m_copy;
    CActorPlace m_place;
};

// The room properties dialog's OK: a new name and background.
class CRoomEdit : public QUndoCommand
{
public:
    CRoomEdit(CEditTarget target, std::shared_ptr<CRoom> room, const QString& name,
              const QString& background);
    void undo() override;
    void redo() override;

private:
    CEditTarget m_target;
    std::shared_ptr<CRoom> m_room;
    QString m_name[2];
    QString m_background[2];
    CRoomAttributes m_attributes;
};

// "Raum Hinzufügen": a new room at the end, shown at once.
class CAddRoom : public QUndoCommand
{
public:
    explicit CAddRoom(CEditTarget target);
    void undo() override;
    void redo() override;

private:
    CEditTarget m_target;
    int m_shownBefore;
    std::shared_ptr<CRoom> m_room;
    CRoomPlace m_place;
};

// "Raum löschen": the room with its actors and background; its neighbour is shown.
class CDeleteRoom : public QUndoCommand
{
public:
    CDeleteRoom(CEditTarget target, int index);
    void undo() override;
    void redo() override;

private:
    CEditTarget m_target;
    int m_index;
    int m_shownBefore;
    std::shared_ptr<CRoom> m_room;
    CRoomPlace m_place;
};
