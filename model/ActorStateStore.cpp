#include "model/ActorStateStore.h"

#include "model/Actor.h"

#include <tuple>

namespace {

uint16_t FrameNumber(const std::array<uint8_t, kFrameSize>& frame, int offset)
{
    return uint16_t(frame[offset] | (frame[offset + 1] << 8));
}

} // namespace

std::strong_ordering CActorKey::operator<=>(const CActorKey& other) const
{
    const int text = ip.compare(other.ip);
    if (text != 0)
        return text < 0 ? std::strong_ordering::less : std::strong_ordering::greater;
    return std::tie(system, houseCode, houseCode2, address) <=>
           std::tie(other.system, other.houseCode, other.houseCode2, other.address);
}

CActorKey KeyOf(const std::array<uint8_t, kFrameSize>& frame, const QString& ip)
{
    // Blanks around the address are how it was typed, not which gateway it names.
    return CActorKey{ip.trimmed(), FrameNumber(frame, kFrameSystem), FrameNumber(frame, kFrameHouseCode),
                     FrameNumber(frame, kFrameHouseCode2), FrameNumber(frame, kFrameAddress)};
}

CActorKey KeyOf(const CActor& actor)
{
    return KeyOf(actor.m_frame, actor.m_ip);
}

void CActorStateStore::RecordCommand(const CActorKey& key, int value, qint64 now)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    CRememberedState& entry = m_entries[key];
    entry.value = value;
    entry.state = ActorState::Confirmed;
    entry.commandedAt = now;
    entry.updatedAt = now;
    Changed(key, true);
}

void CActorStateStore::RecordStatus(const CActorKey& key, int value, ActorState state, qint64 now)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    const auto found = m_entries.find(key);
    if (found == m_entries.end()) {
        m_entries[key] = CRememberedState{value, ActorState::Reachable, 0, now};
        Changed(key, true);
        return;
    }
    CRememberedState& entry = found->second;
    // A commanded entry keeps its value: the reply says the actor is there, not how it is set.
    // It stays confirmed while the actor shows the confirmation of this run.
    const ActorState recorded =
        entry.IsCommanded() && state != ActorState::Reachable ? ActorState::Confirmed : ActorState::Reachable;
    const bool urgent = entry.state != recorded || (!entry.IsCommanded() && entry.value != value);
    if (!entry.IsCommanded())
        entry.value = value;
    entry.state = recorded;
    entry.updatedAt = now;
    Changed(key, urgent);
}

void CActorStateStore::Changed(const CActorKey& key, bool urgent)
{
    m_changed.insert(key);
    if (urgent && m_notify)
        m_notify();
}

std::optional<CRememberedState> CActorStateStore::Find(const CActorKey& key) const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    const auto found = m_entries.find(key);
    if (found == m_entries.end())
        return std::nullopt;
    return found->second;
}

CActorStates CActorStateStore::Entries() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_entries;
}

bool CActorStateStore::HasChanges() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return !m_changed.empty();
}

CActorStates CActorStateStore::TakeChanges()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    CActorStates changes;
    for (const CActorKey& key : m_changed)
        changes.emplace(key, m_entries.at(key));
    m_changed.clear();
    return changes;
}

void CActorStateStore::Merge(const CActorStates& entries)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    for (const auto& [key, entry] : entries) {
        if (m_changed.count(key))
            continue;
        const auto found = m_entries.find(key);
        if (found == m_entries.end() || entry.updatedAt > found->second.updatedAt)
            m_entries[key] = entry;
    }
}

void CActorStateStore::SetChangeNotifier(std::function<void()> notify)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_notify = std::move(notify);
}

void ApplyRememberedState(const CActorStateStore& store, CActor& actor)
{
    const std::optional<CRememberedState> entry = store.Find(KeyOf(actor));
    if (!entry || !entry->IsCommanded())
        return;
    // The value before the state, as the worker settles them, so a painter never sees the
    // assumed state with the start value.
    actor.m_confirmedValue = entry->value;
    actor.m_requestedValue = entry->value;
    actor.m_state = ActorState::Assumed;
}
