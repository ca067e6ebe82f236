#pragma once

#include <atomic>
#include <functional>

class CActorSocket;
class CHouseModel;
class CLinkWatch;

// One status pass over every actor that has a gateway address, in room and list order; one
// redraw at the end, and one after each queued command the pass serves on the way. A command
// queued during the pass goes out before the pass's next query (the query under way gives way
// to it), and the actor whose query gave way is asked again after it. Does nothing in edit
// mode. Ends early, without the final redraw, once `running` is cleared or the link is lost.
// Every frame of the pass goes out on `socket`; `watch`, when given, sees every exchange.
void PollStatuses(CHouseModel& model, CActorSocket& socket, const std::function<void()>& redraw,
                  const std::atomic<bool>& running, CLinkWatch* watch = nullptr);
