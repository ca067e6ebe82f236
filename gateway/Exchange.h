#pragma once

#include <memory>

class CActor;
class CActorSocket;
class CHouseModel;

enum class ExchangeResult
{
    Nothing,        // no outcome recorded: empty queue, deleted actor, or a status left as it was
    CommandServed,  // a queued actor's command ended Confirmed or Failed
    StatusRecorded, // a status query moved an actor from Initial to Reachable
};

// CHouseModel::Exchange with the kind of outcome spelled out, for the worker, which redraws
// after every served command. A queued actor is always served first, in place of `actor`.
// The frames go out on `socket`, which is opened only when something is sent.
ExchangeResult ExchangeActor(CHouseModel& model, CActorSocket& socket, std::shared_ptr<CActor> actor,
                             bool statusQuery);
