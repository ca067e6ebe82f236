#include "model/HouseModel.h"

#include "model/Settings.h"

CHouseModel& CHouseModel::Instance()
{
    // Never destroyed: the worker thread may still reach the model while the process exits.
    static CHouseModel* model = new CHouseModel;
    return *model;
}

CHouseModel::CHouseModel()
{
    ReadGatewaySettings(m_gatewayAddress, m_systemList);
}

void CHouseModel::SetEditMode(bool on)
{
    m_editMode = on;
    if (on)
        m_edited = true;
}

CRoom* CHouseModel::CurrentRoom() const
{
    if (m_rooms.empty() || m_currentRoom < 0 || m_currentRoom >= RoomCount())
        return nullptr;
    return m_rooms[m_currentRoom].get();
}

void CHouseModel::AppendRoom(std::shared_ptr<CRoom> room)
{
    CStructureLock guard(m_structureLock);
    m_rooms.push_back(std::move(room));
}

void CHouseModel::ClearRooms()
{
    std::vector<std::shared_ptr<CRoom>> dropped;
    {
        CStructureLock guard(m_structureLock);
        dropped.swap(m_rooms);
    }
    // The rooms are released here, outside the lock; the worker keeps what it still holds.
}
