#include "gateway/PollStatuses.h"

#include "gateway/Exchange.h"
#include "gateway/LinkWatch.h"
#include "model/HouseModel.h"

#include <memory>
#include <vector>

void PollStatuses(CHouseModel& model, CActorSocket& socket, const std::function<void()>& redraw,
                  const std::atomic<bool>& running, CLinkWatch* watch)
{
    if (model.m_editMode.load())
        return;
    // Taken in one short moment; shared ownership keeps the actors alive while the
    // user-interface thread reshapes the project, and one deleted meanwhile is skipped by the
    // exchange itself.
    for (const std::shared_ptr<CActor>& actor : model.ActorsWithAddress()) {
        for (;;) {
            if (!running.load())
                return;
            CExchangeReport report;
            const ExchangeResult result = ExchangeActor(model, socket, actor, true, &report);
            if (watch && watch->Note(report))
                return;
            // A queued actor was served in place of the polled one; its outcome is shown at
            // once rather than at the end of a pass that may take long. The polled actor is
            // asked next, as is one whose query gave way to a command.
            if (result == ExchangeResult::CommandServed) {
                if (redraw)
                    redraw();
                continue;
            }
            if (!report.m_yielded)
                break;
            if (model.m_stopExchanges.load())
                return;
        }
    }
    if (redraw)
        redraw();
}
