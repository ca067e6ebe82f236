#pragma once

#include "model/ActorTypes.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class CActor;

// Tells the front ends besides the plan (the web remote) what changed in the model. The plan
// learns of the worker's outcomes through its own redraw; everyone else subscribes here.
//
// All listeners run on the thread of the event loop, the one that queues the actors. The worker
// only posts: PostStatesChanged marks a notice pending and hands one call to the event loop, so
// a burst of outcomes costs one call, and the worker never waits for a listener.
class CModelEvents
{
public:
    // What QueueActor found and set. The worker may already be done with the command when the
    // listeners hear of it, so they are told the values themselves, not only the actor: the
    // state before (an outcome a listener may not have heard of yet) and the value queued.
    struct CQueued
    {
        ActorState previousState;
        int previousValue;
        int requestedValue;
    };
    using ActorQueued = std::function<void(const std::shared_ptr<CActor>& actor, const CQueued& queued)>;
    // Some actor's state or values may have changed (the worker's outcomes, the status poll).
    using StatesChanged = std::function<void()>;
    // The project's shape may have changed: rooms replaced by a load.
    using ShapeChanged = std::function<void()>;

    struct CListener
    {
        ActorQueued actorQueued;
        StatesChanged statesChanged;
        ShapeChanged shapeChanged;
    };

    // Returns a number for Unsubscribe. Event-loop thread.
    int Subscribe(CListener listener);
    void Unsubscribe(int id);

    // Event-loop thread: called at once.
    void NotifyActorQueued(const std::shared_ptr<CActor>& actor, const CQueued& queued);
    // Any thread: the listeners are called on the event loop soon after; a notice posted while
    // one is pending is the same notice. Without an event loop (a test of the core alone) no
    // listener can be waiting, and nothing happens.
    void PostStatesChanged();
    void PostShapeChanged();

private:
    void Post(std::atomic<bool>& pending, bool shape);
    void Deliver(bool shape);

    // Only Subscribe, Unsubscribe and the delivery (all on the event loop) touch the list; the
    // lock keeps a listener that unsubscribes during a delivery safe.
    std::mutex m_listenersLock;
    std::vector<std::pair<int, CListener>> m_listeners;
    int m_nextId = 1;
    std::atomic<bool> m_statesPending{false};
    std::atomic<bool> m_shapePending{false};
    // A notice still queued when the model goes (a test's model) finds this expired.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
