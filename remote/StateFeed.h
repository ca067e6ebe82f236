#pragma once

#include "model/ModelEvents.h"

#include <QHash>
#include <QJsonObject>

#include <functional>
#include <memory>

class CActor;
class CActorIds;
class CHouseModel;

// Turns the model's notices into the state messages every browser gets, one per transition and
// in order: "sending" when an actor is queued (by a tap on the panel or a browser), then its
// outcome. It remembers what it last told of each actor and tells only what differs, so a
// burst of outcomes folded into one notice still reaches the browsers whole, and an outcome
// nobody was told before the actor was queued again is told first.
class CStateFeed
{
public:
    using Send = std::function<void(const QJsonObject& message)>;

    CStateFeed(CHouseModel& model, CActorIds& ids, Send send);

    void OnQueued(const std::shared_ptr<CActor>& actor, const CModelEvents::CQueued& queued);
    void OnStatesChanged();
    // What the browsers were just given whole (with the house): nothing of it is told again.
    void Reset();
    // The number of the last message sent; a browser that sees a gap knows it missed one.
    qint64 Sequence() const { return m_sequence; }

private:
    struct CTold
    {
        ActorState state;
        int confirmed;
        int requested;
        bool operator==(const CTold&) const = default;
    };
    void Tell(int id, const CTold& told);
    static CTold Now(const CActor& actor);

    CHouseModel& m_model;
    CActorIds& m_ids;
    Send m_send;
    QHash<int, CTold> m_told;
    qint64 m_sequence = 0;
};
