#include "model/HouseModel.h"

#include "model/Settings.h"

#include <algorithm>

namespace {

// Compares addresses, so it finds this very object and not one with equal contents. The iterator
// holds good only until the list changes, so callers keep the structure lock from the search to
// the erase.
std::vector<std::shared_ptr<CActor>>::iterator Find(std::vector<std::shared_ptr<CActor>>& actors,
                                                    const CActor* actor)
{
    return std::find_if(actors.begin(), actors.end(), [actor](const std::shared_ptr<CActor>& candidate) {
        return candidate.get() == actor;
    });
}

} // namespace

CHouseModel& CHouseModel::Instance()
{
    // A local static is initialised once even if two threads arrive together, so both get the same
    // model.
    static CHouseModel* model = new CHouseModel;
    return *model;
}

CHouseModel::CHouseModel()
{
    // Both strings are still empty here and stay so when the settings hold no readable value.
    ReadGatewaySettings(m_gatewayAddress, m_systemList);
}

void CHouseModel::SetEditMode(bool on)
{
    m_editMode = on;
}

CRoom* CHouseModel::CurrentRoom() const
{
    // RemoveRoom leaves m_currentRoom alone, so the index can point past the end: with index 2,
    // going from three rooms to two gives null here.
    if (m_rooms.empty() || m_currentRoom < 0 || m_currentRoom >= RoomCount())
        return nullptr;
    return m_rooms[m_currentRoom].get();
}

std::vector<std::shared_ptr<CRoom>> CHouseModel::ReplaceRooms(std::vector<std::shared_ptr<CRoom>> rooms)
{
    // Before the swap: no other thread reaches these actors yet.
    for (const std::shared_ptr<CRoom>& room : rooms)
        ApplyRememberedStates(m_actorStates, room->Actors());
    {
        CStructureLock guard(m_structureLock);
        rooms.swap(m_rooms);
        m_currentRoom = 0;
    }
    m_events.PostShapeChanged();
    // The old rooms are released by the caller, outside the lock; the worker keeps what it
    // still holds.
    return rooms;
}

void CHouseModel::AppendRoom(std::shared_ptr<CRoom> room)
{
    CStructureLock guard(m_structureLock);
    m_rooms.push_back(std::move(room));
}

void CHouseModel::InsertRoom(int index, std::shared_ptr<CRoom> room)
{
    CStructureLock guard(m_structureLock);
    // Out-of-range positions go to the nearest end: with three rooms, 7 becomes 3 and appends, -1
    // becomes 0.
    index = std::clamp(index, 0, RoomCount());
    for (const std::shared_ptr<CActor>& actor : room->m_actors)
        actor->m_deleted = false;
    m_rooms.insert(m_rooms.begin() + index, std::move(room));
}

std::shared_ptr<CRoom> CHouseModel::RemoveRoom(int index)
{
    if (index < 0 || index >= RoomCount())
        return nullptr;
    std::shared_ptr<CRoom> room;
    {
        CStructureLock guard(m_structureLock);
        room = std::move(m_rooms[index]);
        m_rooms.erase(m_rooms.begin() + index);
        // As for a deleted actor: nothing waiting in the send queue goes out for these.
        for (const std::shared_ptr<CActor>& actor : room->m_actors)
            actor->m_deleted = true;
    }
    return room;
}

std::shared_ptr<CActor> CHouseModel::AppendActor(CRoom& room, int x, int y)
{
    auto actor = std::make_shared<CActor>(x, y);
    AppendActor(room, actor);
    return actor;
}

void CHouseModel::AppendActor(CRoom& room, std::shared_ptr<CActor> actor)
{
    CStructureLock guard(m_structureLock);
    room.m_actors.push_back(std::move(actor));
}

void CHouseModel::InsertActor(CRoom& room, int index, std::shared_ptr<CActor> actor)
{
    CStructureLock guard(m_structureLock);
    index = std::clamp(index, 0, int(room.m_actors.size()));
    actor->m_deleted = false;
    room.m_actors.insert(room.m_actors.begin() + index, std::move(actor));
}

void CHouseModel::RemoveActor(CRoom& room, std::shared_ptr<CActor> actor)
{
    std::shared_ptr<CActor> dropped;
    {
        CStructureLock guard(m_structureLock);
        auto found = Find(room.m_actors, actor.get());
        if (found == room.m_actors.end())
            return;
        // Marked under the lock: a copy still waiting in the send queue is then skipped, and
        // an exchange under way sends nothing more for it.
        actor->m_deleted = true;
        dropped = std::move(*found);
        room.m_actors.erase(found);
    }
}

void CHouseModel::MoveActor(CRoom& room, std::shared_ptr<CActor> actor, CRoom& target)
{
    if (&room == &target)
        return;
    {
        CStructureLock guard(m_structureLock);
        auto found = Find(room.m_actors, actor.get());
        if (found == room.m_actors.end())
            return;
        std::shared_ptr<CActor> kept = std::move(*found);
        room.m_actors.erase(found);
        target.m_actors.push_back(std::move(kept));
    }
}

void CHouseModel::SetAddressing(CActor& actor, const std::array<uint8_t, kFrameSize>& frame,
                                const QString& ip)
{
    // Frame and address change together, so a visitor in WithLiveActor cannot pair a new frame
    // with the old address.
    CStructureLock guard(m_structureLock);
    actor.m_frame = frame;
    actor.m_ip = ip;
}

std::vector<std::shared_ptr<CActor>> CHouseModel::ActorsWithAddress() const
{
    std::vector<std::shared_ptr<CActor>> actors;
    // The copied pointers keep the actors alive after the lock is gone, but one may be deleted
    // meanwhile; WithLiveActor checks for that again.
    CStructureLock guard(m_structureLock);
    for (const std::shared_ptr<CRoom>& room : m_rooms) {
        for (const std::shared_ptr<CActor>& actor : room->m_actors) {
            // An address of blanks only is no address either.
            if (!actor->m_ip.trimmed().isEmpty() && !actor->m_deleted.load())
                actors.push_back(actor);
        }
    }
    return actors;
}
