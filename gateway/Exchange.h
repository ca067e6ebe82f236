#pragma once

#include <netinet/in.h>

#include <memory>

class CActor;
class CActorSocket;
class CHouseModel;

enum class ExchangeResult
{
    Nothing,        // no outcome recorded: empty queue, deleted actor, or a status left as it was
    CommandServed,  // a queued actor's command ended Confirmed or Failed
    StatusRecorded, // a status query moved an actor between Initial and Reachable or Confirmed
};

// What an exchange saw of the link, for the worker that watches it.
struct CExchangeReport
{
    bool m_sent = false;    // a frame went out to a gateway address
    bool m_replied = false; // and the gateway answered it
    // A status query gave way to a queued command before any answer came: it says nothing.
    bool m_yielded = false;
    in_addr m_gateway{};    // where the frame went, when it was sent
    int m_ownDatagrams = 0; // the program's own frames that came back to it and were dropped
};

// One exchange on `socket`, which is opened only when something is sent. A queued actor is
// always served first, in place of `actor`. A status query (connected or not) gives way as
// soon as a command is queued: it ends at the next wait slice without an outcome, so a tap
// never waits behind a query to a silent gateway. Holds the model's lock only to take an
// actor off the queue, never across a wait.
//
// Outcomes: a command ends Confirmed with a reply, Failed without. A status query with a reply
// moves an actor from Initial to Reachable; one without a reply, sent on a live link, moves an
// actor from Reachable or Confirmed back to Initial, so its mark says the gateway is silent.
ExchangeResult ExchangeActor(CHouseModel& model, CActorSocket& socket, std::shared_ptr<CActor> actor,
                             bool statusQuery, CExchangeReport* report = nullptr);

// One exchange on a socket of its own, opened, bound and closed within the call, so a reply
// that comes after it ends reaches nothing. True when an outcome was recorded.
bool Exchange(CHouseModel& model, std::shared_ptr<CActor> actor, bool statusQuery);
