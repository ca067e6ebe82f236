#pragma once

#include "model/ActorTypes.h"

#include <QString>

#include <array>
#include <compare>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>

class CActor;

// What identifies a physical radio actor: the gateway it is reached through and its radio
// address. Two actors of the designer with the same key are the same lamp, whichever room or
// project they sit in.
struct CActorKey
{
    QString ip;
    uint16_t system = 0;
    uint16_t houseCode = 0;
    uint16_t houseCode2 = 0;
    uint16_t address = 0;

    std::strong_ordering operator<=>(const CActorKey& other) const;
    bool operator==(const CActorKey& other) const = default;
};

// The key of an actor's addressing: its frame template and gateway address.
CActorKey KeyOf(const std::array<uint8_t, kFrameSize>& frame, const QString& ip);
// The same for the actor as it stands (user-interface thread, or under the structure lock).
CActorKey KeyOf(const CActor& actor);

// What the program last knew of one actor: the value a gateway confirmed, whether that came
// from a command or only a status reply, and when (milliseconds since the epoch).
struct CRememberedState
{
    int value = 0;
    // Confirmed (a command was answered) or Reachable (only a status reply was).
    ActorState state = ActorState::Confirmed;
    // When a command with this value was last confirmed; 0 when none ever was, and then the
    // value is no more than the program's start value.
    qint64 commandedAt = 0;
    qint64 updatedAt = 0;

    bool IsCommanded() const { return commandedAt > 0; }
    bool operator==(const CRememberedState& other) const = default;
};

using CActorStates = std::map<CActorKey, CRememberedState>;

// The remembered state of every actor the program has heard of, shared by the worker (which
// records outcomes) and the user-interface thread (which shows them and writes them to disk).
// Every operation takes a short lock of its own and never does any input or output.
class CActorStateStore
{
public:
    // A confirmed command: the value is known from now on.
    void RecordCommand(const CActorKey& key, int value, qint64 now);
    // A status reply for an actor showing value, whose state is now `state`: it is there, and
    // nothing more is learnt of its value. A reply that changes nothing but the time is kept
    // without asking for a write; it goes to disk with the next change or at exit.
    void RecordStatus(const CActorKey& key, int value, ActorState state, qint64 now);

    std::optional<CRememberedState> Find(const CActorKey& key) const;
    // Every entry, for a write.
    CActorStates Entries() const;
    // Whether anything was recorded since the last TakeChanges.
    bool HasChanges() const;
    // The keys recorded since the last call, with their entries now; the store forgets them.
    CActorStates TakeChanges();
    // Entries read from disk (another run, or another instance meanwhile): each replaces the
    // one held when it is newer, or when none is held. Recorded changes not yet taken win.
    void Merge(const CActorStates& entries);

    // Called, on the recording thread, after a record that asks for a write. It must only hand
    // the request on (a queued call), never write itself.
    void SetChangeNotifier(std::function<void()> notify);

private:
    void Changed(const CActorKey& key, bool urgent);

    mutable std::mutex m_mutex;
    CActorStates m_entries;
    std::set<CActorKey> m_changed;
    std::function<void()> m_notify;
};

// Gives each actor of the list whose key has a commanded entry that value, shown as assumed.
// Actors the store knows nothing commanded of keep their start. For actors no other thread
// can reach yet (a load before the swap, a copy before it is appended).
template <typename Actors> void ApplyRememberedStates(const CActorStateStore& store, const Actors& actors);
void ApplyRememberedState(const CActorStateStore& store, CActor& actor);

template <typename Actors> void ApplyRememberedStates(const CActorStateStore& store, const Actors& actors)
{
    for (const auto& actor : actors)
        ApplyRememberedState(store, *actor);
}
