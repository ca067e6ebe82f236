#include "model/Room.h"

CRoom::CRoom(std::vector<std::shared_ptr<CActor>> actors) : m_actors(std::move(actors)) {}

CRoom::~CRoom() = default;

void CRoom::SetBackgroundPath(const QString& path)
{
    m_backgroundPath = path;
    ++m_backgroundRevision;
}
