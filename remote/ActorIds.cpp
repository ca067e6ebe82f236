#include "remote/ActorIds.h"

int CActorIds::IdOf(const std::shared_ptr<CActor>& actor)
{
    auto it = m_byActor.find(actor.get());
    // The same address may belong to a new actor once the old one has gone.
    if (it != m_byActor.end() && it->second.actor.lock() == actor)
        return it->second.id;
    const int id = m_next++;
    m_byActor[actor.get()] = {actor, id};
    m_byId.insert(id, actor);
    return id;
}

std::shared_ptr<CActor> CActorIds::Find(int id) const
{
    return m_byId.value(id).lock();
}

void CActorIds::Prune()
{
    std::erase_if(m_byActor, [](const auto& entry) { return entry.second.actor.expired(); });
    m_byId.removeIf([](const auto& entry) { return entry.value().expired(); });
}
