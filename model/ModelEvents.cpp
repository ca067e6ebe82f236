#include "model/ModelEvents.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>

int CModelEvents::Subscribe(CListener listener)
{
    std::lock_guard guard(m_listenersLock);
    const int id = m_nextId++;
    m_listeners.emplace_back(id, std::move(listener));
    return id;
}

void CModelEvents::Unsubscribe(int id)
{
    std::lock_guard guard(m_listenersLock);
    std::erase_if(m_listeners, [id](const auto& entry) { return entry.first == id; });
}

void CModelEvents::NotifyActorQueued(const std::shared_ptr<CActor>& actor, const CQueued& queued)
{
    std::vector<ActorQueued> calls;
    {
        std::lock_guard guard(m_listenersLock);
        for (const auto& [id, listener] : m_listeners) {
            if (listener.actorQueued)
                calls.push_back(listener.actorQueued);
        }
    }
    for (const ActorQueued& call : calls)
        call(actor, queued);
}

void CModelEvents::PostStatesChanged()
{
    Post(m_statesPending, false);
}

void CModelEvents::PostShapeChanged()
{
    Post(m_shapePending, true);
}

void CModelEvents::Post(std::atomic<bool>& pending, bool shape)
{
    QCoreApplication* loop = QCoreApplication::instance();
    if (!loop || pending.exchange(true))
        return;
    QMetaObject::invokeMethod(
        loop,
        [this, alive = std::weak_ptr<int>(m_alive), &pending, shape] {
            if (alive.expired())
                return;
            // Cleared before the listeners read the model, so a change made while they read
            // posts a notice of its own.
            pending = false;
            Deliver(shape);
        },
        Qt::QueuedConnection);
}

void CModelEvents::Deliver(bool shape)
{
    std::vector<std::function<void()>> calls;
    {
        std::lock_guard guard(m_listenersLock);
        for (const auto& [id, listener] : m_listeners) {
            if (shape && listener.shapeChanged)
                calls.push_back(listener.shapeChanged);
            if (!shape && listener.statesChanged)
                calls.push_back(listener.statesChanged);
        }
    }
    for (const std::function<void()>& call : calls)
        call();
}
