#include "gateway/Exchange.h"

#include "gateway/ActorSocket.h"
#include "gateway/Protocol.h"
#include "gateway/ReplyWait.h"
#include "model/HouseModel.h"

#include <algorithm>

namespace {

// The next queued actor that is still part of the project; deleted ones are dropped unserved.
std::shared_ptr<CActor> PopLiveActor(SendQueue& queue)
{
    while (std::shared_ptr<CActor> actor = queue.Pop()) {
        if (!actor->m_deleted.load())
            return actor;
    }
    return nullptr;
}

enum class Attempts
{
    Replied,
    NoReply,
    Abandoned, // the actor was deleted: no outcome is recorded
};

// Sends the frame up to `attempts` times and waits for any reply from the gateway. The delete
// check and the send happen together under the structure lock, so once a delete has returned
// the actor's frame never goes out again; the lock is held only for the send, never the wait.
Attempts SendAndWait(CHouseModel& model, CActorSocket& actorSocket, CActor& actor, const CActorFrame& frame,
                     const in_addr& gateway)
{
    CUdpSocket* socket = actorSocket.Acquire();
    if (!socket)
        return Attempts::NoReply;
    model.m_socket = socket->Handle();
    model.m_peer = MakeSocketAddress(gateway, kActorPort);
    // Whatever waits already came before this frame left, a late answer to an earlier one as
    // like as not. Answers to this frame's own earlier attempts, below, still count.
    DropWaitingDatagrams(*socket);

    Attempts result = Attempts::NoReply;
    uint8_t buffer[kMaxDatagram];
    const int attempts = std::max(1, model.m_sendAttempts.load());
    const int timeout = model.m_sendTimeout.load();
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (!model.WithLiveActor(actor, [&] { socket->SendTo(model.m_peer, frame.data(), frame.size()); })) {
            result = Attempts::Abandoned;
            break;
        }
        long length = 0;
        const WaitOutcome outcome =
            WaitForReply(*socket, gateway, timeout, &model.m_stopExchanges, buffer, length);
        if (outcome == WaitOutcome::Reply)
            result = Attempts::Replied;
        // A socket that failed a receive is not trusted with the next exchange.
        if (outcome == WaitOutcome::ReceiveFailed)
            actorSocket.Close();
        if (outcome != WaitOutcome::Nothing)
            break;
    }
    model.m_socket = -1;
    return result;
}

// Demo mode: nothing is sent, the attempts are waited out as if nobody answered.
void WaitOutAttempts(CHouseModel& model)
{
    CUdpSocket none;
    uint8_t buffer[kMaxDatagram];
    long length = 0;
    const int attempts = std::max(1, model.m_sendAttempts.load());
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (WaitForReply(none, in_addr{}, model.m_sendTimeout.load(), &model.m_stopExchanges, buffer,
                         length) == WaitOutcome::Stopped)
            return;
    }
}

} // namespace

ExchangeResult ExchangeActor(CHouseModel& model, CActorSocket& socket, std::shared_ptr<CActor> actor,
                             bool statusQuery)
{
    CSendLock guard(model.m_lock);

    bool command = false;
    if (std::shared_ptr<CActor> queued = PopLiveActor(model.m_queue)) {
        actor = std::move(queued);
        command = true;
    } else if (!statusQuery || !actor) {
        return ExchangeResult::Nothing;
    }

    CActorFrame frameTemplate;
    QString ip;
    if (!model.WithLiveActor(*actor, [&] {
            frameTemplate = actor->m_frame;
            ip = actor->m_ip;
        }))
        return ExchangeResult::Nothing;
    const CActorFrame frame = BuildActorFrame(frameTemplate, actor->m_requestedValue.load(), !command);

    model.m_peer = sockaddr_in{};
    Attempts attempts = Attempts::NoReply;
    in_addr gateway{};
    if (!model.m_connected.load())
        WaitOutAttempts(model);
    else if (ParseGatewayAddress(ip, gateway))
        attempts = SendAndWait(model, socket, *actor, frame, gateway);
    // An address that does not parse sends nothing and ends like silence, at once.

    if (attempts == Attempts::Abandoned)
        return ExchangeResult::Nothing;
    if (command) {
        // The value is settled before the state, so a painter that sees the new state also
        // sees the value it belongs to.
        if (attempts == Attempts::Replied) {
            actor->m_confirmedValue = actor->m_requestedValue.load();
            actor->m_state = ActorState::Confirmed;
        } else {
            actor->m_requestedValue = actor->m_confirmedValue.load();
            actor->m_state = ActorState::Failed;
        }
        return ExchangeResult::CommandServed;
    }
    // Only an actor nobody has commanded yet moves; a tap queued meanwhile keeps its Sending.
    ActorState expected = ActorState::Initial;
    if (attempts == Attempts::Replied &&
        actor->m_state.compare_exchange_strong(expected, ActorState::Reachable))
        return ExchangeResult::StatusRecorded;
    return ExchangeResult::Nothing;
}

bool CHouseModel::Exchange(std::shared_ptr<CActor> actor, bool statusQuery)
{
    // Called on its own, an exchange opens, binds and closes a socket of its own; a reply that
    // comes after it ends finds the port closed and reaches no later exchange.
    CActorSocket socket;
    return ExchangeActor(*this, socket, std::move(actor), statusQuery) != ExchangeResult::Nothing;
}
