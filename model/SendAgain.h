#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class CActor;
class CHouseModel;
class CRoom;

// Sending a state again, for an actor that drifted from what the program last did (a switch on
// the wall was used, a frame was lost). The plan's hold menu and the room menu call these, so
// every front end sends the same values through the one send queue.

// One value to send, with the text the menu shows for it.
struct CSendChoice
{
    QString text;
    int value = 0;
};

// The value last confirmed for the actor by a command, in this run or an earlier one.
std::optional<int> RememberedValue(const CHouseModel& model, const CActor& actor);

// "Ein" and "Aus" for a switch; "Ein" (the top level), "Aus" and, when one is remembered
// between them, the actor's last level ("Stufe 7") for a dimmer.
std::vector<CSendChoice> SendChoices(const CHouseModel& model, const CActor& actor);

// Queues value for the actor whatever its picture shows; false, as for a tap, when it is
// already being sent or the queue is full.
bool SendAgain(CHouseModel& model, const std::shared_ptr<CActor>& actor, int value);

// "Raum abgleichen": every actor of a room whose last commanded value is remembered gets it
// sent again, one after another through the send queue. A room can hold more actors than the
// ring, so the rest wait here and are fed in as the worker finishes the earlier ones (each
// outcome posts a states notice). Event-loop thread only.
class CRoomSync
{
public:
    explicit CRoomSync(CHouseModel& model);
    ~CRoomSync();
    CRoomSync(const CRoomSync&) = delete;
    CRoomSync& operator=(const CRoomSync&) = delete;

    // Takes the place of a run still waiting. Actors never commanded are left alone. Returns
    // how many actors are to be sent.
    int Start(const CRoom& room);
    // Queues waiting actors, in room order, while the ring takes them. An actor that is being
    // sent by the time its turn comes (the user tapped it) or was deleted is passed over: the
    // newer command wins.
    void Feed();
    int WaitingCount() const { return int(m_waiting.size()); }

private:
    CHouseModel& m_model;
    std::vector<std::pair<std::weak_ptr<CActor>, int>> m_waiting;
    int m_subscription = 0;
};
