#include "model/HouseModel.h"

bool CHouseModel::QueueActor(const std::shared_ptr<CActor>& actor, int requestedValue)
{
    if (!actor || actor->m_state.load() == ActorState::Sending)
        return false;
    const int previousValue = actor->m_requestedValue.load();
    const ActorState previousState = actor->m_state.load();
    actor->m_requestedValue = requestedValue;
    actor->m_state = ActorState::Sending;
    if (!m_queue.Push(actor)) {
        // A full ring leaves the actor exactly as it was, so nothing waits forever in Sending.
        actor->m_requestedValue = previousValue;
        actor->m_state = previousState;
        return false;
    }
    m_sendEvent.Set();
    m_events.NotifyActorQueued(actor, {previousState, previousValue, requestedValue});
    return true;
}
