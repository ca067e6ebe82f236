// Placeholder: the project loader is built with the project file work.
#include "model/HouseModel.h"

CRoom::CRoom(TiXmlElement* element) : m_element(element) {}
CRoom::~CRoom() = default;

std::shared_ptr<CActor> CRoom::AppendActor(int x, int y)
{
    auto actor = std::make_shared<CActor>(x, y);
    CStructureLock guard(CHouseModel::Instance().m_structureLock);
    m_actors.push_back(actor);
    return actor;
}

void CHouseModel::LoadRooms(TiXmlElement* config)
{
    ClearRooms();
    m_config = config;
    m_currentRoom = 0;
}
