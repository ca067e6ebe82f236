#include "model/Room.h"

CRoom::CRoom(std::vector<std::shared_ptr<CActor>> actors) : m_actors(std::move(actors)) {}

CRoom::~CRoom() = default;

void CRoom::SetBackgroundPath(const QString& path)
{
    m_backgroundPath = path;
    m_background = QImage();
    m_backgroundPending = true;
}

void CRoom::SetBackgroundDecoded(QImage picture)
{
    m_background = std::move(picture);
    m_backgroundPending = false;
}

void CRoom::DropBackground()
{
    if (m_backgroundPath.isEmpty() || m_backgroundPending)
        return;
    m_background = QImage();
    m_backgroundPending = true;
}
