#include "gateway/Exchange.h"

#include "gateway/ActorSocket.h"
#include "gateway/Protocol.h"
#include "gateway/ReplyWait.h"
#include "model/HouseModel.h"

#include <QDateTime>

#include <algorithm>

namespace {

// The next queued actor that is still part of the project; deleted ones are dropped unserved.
// The lock keeps two consumers (the worker and an exchange run on its own) from taking the
// same slot; it is held for the pop alone.
std::shared_ptr<CActor> PopLiveActor(CHouseModel& model)
{
    CSendLock guard(model.m_lock);
    while (std::shared_ptr<CActor> actor = model.m_queue.Pop()) {
        if (!actor->m_deleted.load())
            return actor;
    }
    return nullptr;
}

enum class Attempts
{
    Replied,
    NoReply,
    Yielded,   // a status query gave way to a queued command
    Abandoned, // the actor was deleted: no outcome is recorded
};

CReplyWatch MakeWatch(CHouseModel& model, bool command)
{
    CReplyWatch watch;
    if (command)
        watch.m_interrupted = [&model] { return model.m_stopExchanges.load(); };
    else
        watch.m_interrupted = [&model] { return model.m_stopExchanges.load() || !model.m_queue.IsEmpty(); };
    return watch;
}

// A command cut short by the worker's stop ends as without a reply; a status query cut short,
// by the stop or by a queued command, says nothing about the link.
Attempts Interrupted(bool command)
{
    return command ? Attempts::NoReply : Attempts::Yielded;
}

// Sends the frame up to `attempts` times and waits for any reply from the gateway. The delete
// check and the send happen together under the structure lock, so once a delete has returned
// the actor's frame never goes out again; the lock is held only for the send, never the wait.
Attempts SendAndWait(CHouseModel& model, CActorSocket& actorSocket, CActor& actor, const CActorFrame& frame,
                     const in_addr& gateway, bool command, CReplyWatch& watch)
{
    CUdpSocket* socket = actorSocket.Acquire();
    if (!socket)
        return Attempts::NoReply;
    const sockaddr_in peer = MakeSocketAddress(gateway, kActorPort);
    // Whatever waits already came before this frame left, a late answer to an earlier one as
    // like as not. Answers to this frame's own earlier attempts, below, still count.
    DropWaitingDatagrams(*socket);

    uint8_t buffer[kMaxDatagram];
    const int attempts = std::max(1, model.m_sendAttempts.load());
    const int timeout = model.m_sendTimeout.load();
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (!model.WithLiveActor(actor, [&] { socket->SendTo(peer, frame.data(), frame.size()); }))
            return Attempts::Abandoned;
        long length = 0;
        switch (WaitForReply(*socket, gateway, timeout, buffer, length, &watch)) {
        case WaitOutcome::Reply:
            return Attempts::Replied;
        case WaitOutcome::Nothing:
            break;
        case WaitOutcome::Stopped:
            return Interrupted(command);
        case WaitOutcome::ReceiveFailed:
            // A socket that failed a receive is not trusted with the next exchange.
            actorSocket.Close();
            return Attempts::NoReply;
        }
    }
    return Attempts::NoReply;
}

// Demo mode: nothing is sent, the attempts are waited out as if nobody answered.
Attempts WaitOutAttempts(CHouseModel& model, bool command, CReplyWatch& watch)
{
    CUdpSocket none;
    uint8_t buffer[kMaxDatagram];
    long length = 0;
    const int attempts = std::max(1, model.m_sendAttempts.load());
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (WaitForReply(none, in_addr{}, model.m_sendTimeout.load(), buffer, length, &watch) ==
            WaitOutcome::Stopped)
            return Interrupted(command);
    }
    return Attempts::NoReply;
}

ExchangeResult RecordStatus(CHouseModel& model, CActor& actor, const CActorKey& key, Attempts attempts,
                            bool sent)
{
    // A tap queued meanwhile keeps its Sending: each move below happens only from the state
    // it names.
    if (attempts == Attempts::Replied) {
        // An actor nobody has commanded in this run moves, an assumed one too: it is heard
        // from at last.
        ExchangeResult result = ExchangeResult::Nothing;
        for (ActorState unheard : {ActorState::Initial, ActorState::Assumed}) {
            ActorState expected = unheard;
            if (actor.m_state.compare_exchange_strong(expected, ActorState::Reachable))
                result = ExchangeResult::StatusRecorded;
        }
        model.m_actorStates.RecordStatus(key, actor.m_confirmedValue.load(), actor.m_state.load(),
                                         QDateTime::currentMSecsSinceEpoch());
        return result;
    }
    if (attempts != Attempts::NoReply || !sent)
        return ExchangeResult::Nothing;
    for (ActorState answered : {ActorState::Reachable, ActorState::Confirmed}) {
        ActorState expected = answered;
        if (actor.m_state.compare_exchange_strong(expected, ActorState::Initial))
            return ExchangeResult::StatusRecorded;
    }
    return ExchangeResult::Nothing;
}

} // namespace

ExchangeResult ExchangeActor(CHouseModel& model, CActorSocket& socket, std::shared_ptr<CActor> actor,
                             bool statusQuery, CExchangeReport* report)
{
    CExchangeReport local;
    CExchangeReport& seen = report ? *report : local;
    seen = CExchangeReport{};

    bool command = false;
    if (std::shared_ptr<CActor> queued = PopLiveActor(model)) {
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

    CReplyWatch watch = MakeWatch(model, command);
    Attempts attempts = Attempts::NoReply;
    in_addr gateway{};
    if (!model.m_connected.load()) {
        attempts = WaitOutAttempts(model, command, watch);
    } else if (ParseGatewayAddress(ip, gateway)) {
        attempts = SendAndWait(model, socket, *actor, frame, gateway, command, watch);
        seen.m_sent = attempts != Attempts::Abandoned;
        seen.m_gateway = gateway;
    }
    // An address that does not parse sends nothing and ends like silence, at once.
    seen.m_replied = attempts == Attempts::Replied;
    seen.m_yielded = attempts == Attempts::Yielded;
    seen.m_ownDatagrams = watch.m_ownDatagrams;

    if (attempts == Attempts::Abandoned)
        return ExchangeResult::Nothing;
    // What is remembered across runs is only taken note of here; the file is written later,
    // from the user-interface thread.
    const CActorKey key = KeyOf(frameTemplate, ip);
    if (!command)
        return RecordStatus(model, *actor, key, attempts, seen.m_sent);
    // The value is settled before the state, so a painter that sees the new state also sees
    // the value it belongs to.
    if (attempts == Attempts::Replied) {
        const int value = actor->m_requestedValue.load();
        actor->m_confirmedValue = value;
        actor->m_state = ActorState::Confirmed;
        model.m_actorStates.RecordCommand(key, value, QDateTime::currentMSecsSinceEpoch());
    } else {
        actor->m_requestedValue = actor->m_confirmedValue.load();
        actor->m_state = ActorState::Failed;
    }
    return ExchangeResult::CommandServed;
}

bool Exchange(CHouseModel& model, std::shared_ptr<CActor> actor, bool statusQuery)
{
    CActorSocket socket;
    return ExchangeActor(model, socket, std::move(actor), statusQuery) != ExchangeResult::Nothing;
}
