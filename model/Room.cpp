/*
 * Takes over the given actor list, and on destruction drops the room's references.
 */
#include "model/Room.h"

CRoom::CRoom(std::vector<std::shared_ptr<CActor>> actors) : m_actors(std::move(actors)) {}

CRoom::~CRoom() = default;
