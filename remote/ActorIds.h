#pragma once

#include <QHash>

#include <memory>
#include <unordered_map>

class CActor;

// Gives every actor the browsers see a number of its own that stays with it while it lives,
// through moves between rooms and undone deletes, so a command names the actor it meant even
// when the plan changed under the browser. Numbers are never reused.
class CActorIds
{
public:
    int IdOf(const std::shared_ptr<CActor>& actor);
    // The actor of that number, or null when it is gone.
    std::shared_ptr<CActor> Find(int id) const;
    // Forgets actors that no longer exist (after a load).
    void Prune();

private:
    struct CEntry
    {
        std::weak_ptr<CActor> actor;
        int id = 0;
    };
    std::unordered_map<const CActor*, CEntry> m_byActor;
    QHash<int, std::weak_ptr<CActor>> m_byId;
    int m_next = 1;
};
