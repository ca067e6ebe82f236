#pragma once

#include "model/ActorStateStore.h"
#include "model/ModelEvents.h"
#include "model/Room.h"
#include "model/SendQueue.h"
#include "platform/ManualResetEvent.h"

#include <QSize>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

// Lifetimes. Rooms and actors are shared: m_rooms and each room's actor list hold them, and so
// do the send queue, a running exchange and the worker's status snapshot. A project load or a
// delete only drops the model's references; whatever the worker still holds stays valid until
// the worker lets go of it, and is released then. A deleted actor is marked (m_deleted) so the
// worker skips it rather than exchanging it.
//
// Locks. m_lock is taken for a moment by whoever takes an actor off the send queue, so two
// consumers never take the same slot; nothing holds it across a network wait. m_structureLock
// guards the shape of the project (m_rooms, the rooms'
// actor lists, and each actor's m_frame and m_ip) and is only ever held for a moment, so the
// user-interface thread never waits for the network. The shape is private: it changes only
// through the operations below, each of which takes the structure lock, and the worker reads
// it only through ActorsWithAddress and WithLiveActor.
using CSendLock = std::lock_guard<std::mutex>;
using CStructureLock = std::lock_guard<std::mutex>;

// The plan every existing project was drawn for: the handheld's 240 x 320 screen.
constexpr QSize kDefaultPlanSize(240, 320);

class CHouseModel
{
public:
    // A model with no rooms; reads the gateway's address and system list from the settings.
    CHouseModel();
    CHouseModel(const CHouseModel&) = delete;
    CHouseModel& operator=(const CHouseModel&) = delete;

    // The program's one model, created on first use and never destroyed (the worker thread
    // may still reach it while the process exits). Only the program's entry point asks for it;
    // everything else is handed its model.
    static CHouseModel& Instance();

    void SetEditMode(bool on);
    bool IsEditMode() const { return m_editMode.load(); }

    // ---- The project's shape (user-interface thread) ----
    int RoomCount() const { return int(m_rooms.size()); }
    CRoom& Room(int index) const { return *m_rooms[index]; }
    const std::vector<std::shared_ptr<CRoom>>& Rooms() const { return m_rooms; }
    // The room the plan shows, or null when the project has no rooms.
    CRoom* CurrentRoom() const;

    // A loaded project's rooms take the place of the previous ones; room 0 becomes current.
    // Their actors show what m_actorStates remembers of them. Returns the rooms that were
    // dropped.
    std::vector<std::shared_ptr<CRoom>> ReplaceRooms(std::vector<std::shared_ptr<CRoom>> rooms);
    void AppendRoom(std::shared_ptr<CRoom> room);
    // A room at index of the list (an undone delete), its actors live again.
    void InsertRoom(int index, std::shared_ptr<CRoom> room);
    // Takes room index off the list and marks its actors deleted, so the worker skips them.
    std::shared_ptr<CRoom> RemoveRoom(int index);
    // A new actor with the defaults at (x, y), appended to the end of the room's list.
    std::shared_ptr<CActor> AppendActor(CRoom& room, int x, int y);
    void AppendActor(CRoom& room, std::shared_ptr<CActor> actor);
    // An actor at index of the room's list; one that was removed before (an undone delete)
    // is live again.
    void InsertActor(CRoom& room, int index, std::shared_ptr<CActor> actor);
    // Takes the actor off the room's list and marks it deleted, so the worker skips it. The
    // actor is taken by value here and in MoveActor: it may be the very list entry that goes.
    void RemoveActor(CRoom& room, std::shared_ptr<CActor> actor);
    // Moves the actor to the end of the target room's list.
    void MoveActor(CRoom& room, std::shared_ptr<CActor> actor, CRoom& target);
    // The radio addressing the worker reads while it sends.
    void SetAddressing(CActor& actor, const std::array<uint8_t, kFrameSize>& frame, const QString& ip);

    // ---- What the worker reads of the shape ----
    // The actors that have a gateway address, in room and list order, taken in one moment.
    std::vector<std::shared_ptr<CActor>> ActorsWithAddress() const;
    // Runs visit under the structure lock, unless the actor has been deleted; false then.
    // Once RemoveActor has returned, nothing visits the actor any more, until an undo puts it
    // back (InsertActor, InsertRoom).
    template <typename Visit> bool WithLiveActor(const CActor& actor, Visit&& visit) const
    {
        CStructureLock guard(m_structureLock);
        if (actor.m_deleted.load())
            return false;
        visit();
        return true;
    }

    // Puts an actor on the send queue with the value to send and wakes the worker. Returns
    // false and leaves the actor as it was when it is already being sent or the ring is full.
    bool QueueActor(const std::shared_ptr<CActor>& actor, int requestedValue);

    // The gateway link's state; the handshake and the exchanges themselves are the gateway's
    // (gateway/Handshake.h, gateway/Exchange.h).
    std::atomic<bool> m_connected{false};
    // The IPv4 address (network byte order) the last successful handshake proved; the worker
    // watches the replies from it to notice a gateway that went silent. 0 before any.
    std::atomic<uint32_t> m_provenGateway{0};
    // Handshakes are being retried in the background while the program runs in demo mode.
    std::atomic<bool> m_retryingGateway{false};
    QString m_systemList;
    QString m_gatewayAddress;
    SendQueue m_queue;
    // What the gateways last confirmed of each physical actor, in this run and earlier ones.
    CActorStateStore m_actorStates;
    std::atomic<int> m_sendTimeout{2000};
    std::atomic<int> m_sendAttempts{2};
    int m_currentRoom = 0;
    // The plan frame whose pixels the actors' positions are.
    QSize m_planSize = kDefaultPlanSize;
    CManualResetEvent m_sendEvent;
    std::atomic<bool> m_editMode{false};
    std::mutex m_lock;

    // Raised while the worker is being stopped: an exchange under way gives up its wait at the
    // next slice (a command then ends Failed, as without a reply).
    std::atomic<bool> m_stopExchanges{false};
    // Raised by a handshake that proved the gateway: the worker makes its next status pass at
    // once rather than after ten quiet seconds, so the marks settle right after connecting.
    std::atomic<bool> m_pollRequested{false};

    // The front ends beside the plan listen here (the queue and a load tell them; whoever runs
    // the worker posts its outcomes).
    CModelEvents m_events;

private:
    std::vector<std::shared_ptr<CRoom>> m_rooms;
    mutable std::mutex m_structureLock;
};
