#include "remote/StateFeed.h"

#include "model/HouseModel.h"
#include "remote/ActorIds.h"
#include "remote/HouseJson.h"

CStateFeed::CStateFeed(CHouseModel& model, CActorIds& ids, Send send)
    : m_model(model), m_ids(ids), m_send(std::move(send))
{
}

CStateFeed::CTold CStateFeed::Now(const CActor& actor)
{
    const ActorState state = actor.m_state.load();
    return {state, actor.m_confirmedValue.load(), actor.m_requestedValue.load()};
}

void CStateFeed::Tell(int id, const CTold& told)
{
    m_told.insert(id, told);
    QJsonObject message = ActorStateJson(told.state, told.confirmed, told.requested);
    message.insert("type", "actor");
    message.insert("id", id);
    message.insert("seq", ++m_sequence);
    m_send(message);
}

void CStateFeed::OnQueued(const std::shared_ptr<CActor>& actor, const CModelEvents::CQueued& queued)
{
    const int id = m_ids.IdOf(actor);
    // Before a queue the requested value is the confirmed one (an outcome settles them alike).
    const CTold before{queued.previousState, queued.previousValue, queued.previousValue};
    const auto told = m_told.constFind(id);
    if (told != m_told.constEnd() && !(*told == before) && queued.previousState != ActorState::Sending)
        Tell(id, before);
    Tell(id, {ActorState::Sending, queued.previousValue, queued.requestedValue});
}

void CStateFeed::OnStatesChanged()
{
    for (const std::shared_ptr<CRoom>& room : m_model.Rooms()) {
        for (const std::shared_ptr<CActor>& actor : room->Actors()) {
            const int id = m_ids.IdOf(actor);
            const CTold now = Now(*actor);
            const auto told = m_told.constFind(id);
            // A Sending seen here that no queue told of cannot be: the queue tells first.
            if (told == m_told.constEnd() || !(*told == now))
                Tell(id, now);
        }
    }
}

void CStateFeed::Reset()
{
    m_told.clear();
    for (const std::shared_ptr<CRoom>& room : m_model.Rooms()) {
        for (const std::shared_ptr<CActor>& actor : room->Actors())
            m_told.insert(m_ids.IdOf(actor), Now(*actor));
    }
}
