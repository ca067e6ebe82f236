#pragma once

#include <atomic>
#include <functional>

class CActorSocket;
class CHouseModel;

// One status pass over every actor that has a gateway address, in room and list order; one
// redraw at the end, and one after each queued command the pass serves on the way. Does
// nothing in edit mode. Ends early, without the final redraw, once `running` is cleared. Every
// frame of the pass goes out on `socket`.
void PollStatuses(CHouseModel& model, CActorSocket& socket, const std::function<void()>& redraw,
                  const std::atomic<bool>& running);
