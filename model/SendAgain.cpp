#include "model/SendAgain.h"

#include "model/HouseModel.h"

#include <QCoreApplication>

std::optional<int> RememberedValue(const CHouseModel& model, const CActor& actor)
{
    if (const std::optional<CRememberedState> entry = model.m_actorStates.Find(KeyOf(actor));
        entry && entry->IsCommanded())
        return entry->value;
    return std::nullopt;
}

std::vector<CSendChoice> SendChoices(const CHouseModel& model, const CActor& actor)
{
    const bool dimmer = actor.m_kind == ActorKind::Dimmer;
    std::vector<CSendChoice> choices{
        {QCoreApplication::translate("CSendAgain", "Ein"), dimmer ? kDimmerMaxLevel : kSwitchOn},
        {QCoreApplication::translate("CSendAgain", "Aus"), kSwitchOff}};
    if (dimmer) {
        const int level = RememberedValue(model, actor).value_or(0);
        if (level > 0 && level < kDimmerMaxLevel)
            choices.push_back({QCoreApplication::translate("CSendAgain", "Stufe %1").arg(level), level});
    }
    return choices;
}

bool SendAgain(CHouseModel& model, const std::shared_ptr<CActor>& actor, int value)
{
    return model.QueueActor(actor, value);
}

CRoomSync::CRoomSync(CHouseModel& model) : m_model(model)
{
    CModelEvents::CListener listener;
    listener.statesChanged = [this] { Feed(); };
    m_subscription = m_model.m_events.Subscribe(std::move(listener));
}

CRoomSync::~CRoomSync()
{
    m_model.m_events.Unsubscribe(m_subscription);
}

int CRoomSync::Start(const CRoom& room)
{
    m_waiting.clear();
    for (const std::shared_ptr<CActor>& actor : room.Actors()) {
        if (const std::optional<int> value = RememberedValue(m_model, *actor))
            m_waiting.emplace_back(actor, *value);
    }
    const int count = int(m_waiting.size());
    Feed();
    return count;
}

void CRoomSync::Feed()
{
    size_t next = 0;
    for (; next < m_waiting.size(); ++next) {
        const std::shared_ptr<CActor> actor = m_waiting[next].first.lock();
        if (!actor || actor->m_deleted.load() || actor->m_state.load() == ActorState::Sending)
            continue;
        // Not sending, so a refusal means the ring is full: the rest wait for the next outcome.
        if (!m_model.QueueActor(actor, m_waiting[next].second))
            break;
    }
    m_waiting.erase(m_waiting.begin(), m_waiting.begin() + std::ptrdiff_t(next));
}
