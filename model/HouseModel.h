#pragma once

#include "model/Room.h"
#include "model/SendQueue.h"
#include "platform/ManualResetEvent.h"

#include <QString>

#include <netinet/in.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class TiXmlElement;

// Lifetimes. Rooms and actors are shared: m_rooms and each room's m_actors hold them, and so
// do the send queue, a running exchange and the worker's status snapshot. A project load or a
// delete only drops the model's references; whatever the worker still holds stays valid until
// the worker lets go of it, and is released then. A deleted actor is marked (m_deleted) so the
// worker skips it rather than exchanging it.
//
// Locks. m_lock serialises the handshake and the exchanges (both use m_socket and m_peer) and
// may be held for seconds. m_structureLock guards the shape of the project (m_rooms, the rooms'
// actor lists, and each actor's m_frame and m_ip) and is only ever held for a moment, so the
// user-interface thread never waits for the network.
using CSendLock = std::lock_guard<std::mutex>;
using CStructureLock = std::lock_guard<std::mutex>;

class CHouseModel
{
public:
    // The process-wide model, created on first use and never destroyed.
    static CHouseModel& Instance();

    QString GetFileName() const { return m_fileName; }
    void SetFileName(const QString& fileName) { m_fileName = fileName; }
    void SetEditMode(bool on);
    bool IsEditMode() const { return m_editMode.load(); }
    bool IsEdited() const { return m_edited; }

    int RoomCount() const { return int(m_rooms.size()); }
    CRoom& Room(int index) const { return *m_rooms[index]; }
    // The room the plan shows, or null when the project has no rooms.
    CRoom* CurrentRoom() const;
    void AppendRoom(std::shared_ptr<CRoom> room);
    void ClearRooms();

    // Project file: builds the rooms from a "config" element, adds a room, rewrites every actor.
    void LoadRooms(TiXmlElement* config);
    void AddRoom();
    void WriteAllActors();

    // Puts an actor on the send queue with the value to send and wakes the worker. Returns
    // false and leaves the actor as it was when it is already being sent or the ring is full.
    bool QueueActor(const std::shared_ptr<CActor>& actor, int requestedValue);

    // Gateway link.
    bool Handshake(QString address);
    bool Exchange(std::shared_ptr<CActor> actor, bool statusQuery);

    std::atomic<bool> m_connected{false};
    QString m_systemList;
    QString m_gatewayAddress;
    SendQueue m_queue;
    std::atomic<int> m_sendTimeout{2000};
    std::atomic<int> m_sendAttempts{2};
    std::vector<std::shared_ptr<CRoom>> m_rooms;
    int m_currentRoom = 0;
    CManualResetEvent m_sendEvent;
    TiXmlElement* m_config = nullptr;
    int m_socket = -1;
    sockaddr_in m_peer{};
    std::atomic<bool> m_editMode{false};
    QString m_fileName;
    bool m_edited = false;
    std::mutex m_lock;
    std::mutex m_structureLock;

    // Gateway link state.
    // Raised while the worker is being stopped: an exchange under way gives up its wait at the
    // next slice (a command then ends Failed, as without a reply).
    std::atomic<bool> m_stopExchanges{false};

private:
    CHouseModel();
};
