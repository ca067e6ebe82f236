#include "gateway/PollStatuses.h"

#include "gateway/Exchange.h"
#include "model/HouseModel.h"

#include <memory>
#include <vector>

namespace {

// The actors to poll, taken in one short moment under the structure lock. Shared ownership
// keeps them alive while the user-interface thread reshapes the project; an actor deleted in
// the meantime is skipped by the exchange itself.
std::vector<std::shared_ptr<CActor>> ActorsWithAddress(CHouseModel& model)
{
    std::vector<std::shared_ptr<CActor>> actors;
    CStructureLock structure(model.m_structureLock);
    for (const std::shared_ptr<CRoom>& room : model.m_rooms) {
        for (const std::shared_ptr<CActor>& actor : room->m_actors) {
            if (!actor->m_ip.isEmpty() && !actor->m_deleted.load())
                actors.push_back(actor);
        }
    }
    return actors;
}

} // namespace

void PollStatuses(CHouseModel& model, const std::function<void()>& redraw, const std::atomic<bool>& running)
{
    if (model.m_editMode.load())
        return;
    for (const std::shared_ptr<CActor>& actor : ActorsWithAddress(model)) {
        if (!running.load())
            return;
        // A queued actor is served in place of the polled one; its outcome is shown at once
        // rather than at the end of a pass that may take long.
        if (ExchangeActor(model, actor, true) == CExchangeResult::CommandServed && redraw)
            redraw();
    }
    if (redraw)
        redraw();
}
