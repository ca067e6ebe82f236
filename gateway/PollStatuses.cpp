#include "gateway/PollStatuses.h"

#include "gateway/Exchange.h"
#include "model/HouseModel.h"

#include <memory>
#include <vector>

void PollStatuses(CHouseModel& model, CActorSocket& socket, const std::function<void()>& redraw,
                  const std::atomic<bool>& running)
{
    if (model.m_editMode.load())
        return;
    // Taken in one short moment; shared ownership keeps the actors alive while the
    // user-interface thread reshapes the project, and one deleted meanwhile is skipped by the
    // exchange itself.
    for (const std::shared_ptr<CActor>& actor : model.ActorsWithAddress()) {
        if (!running.load())
            return;
        // A queued actor is served in place of the polled one; its outcome is shown at once
        // rather than at the end of a pass that may take long.
        if (ExchangeActor(model, socket, actor, true) == ExchangeResult::CommandServed && redraw)
            redraw();
    }
    if (redraw)
        redraw();
}
