// The gateway link against the simulator on a loopback address: a command from the tap to its
// confirmation, nine queued commands, a status pass over 600 actors, and stopping the worker
// while an exchange waits.
#include "bench/SimulatorProcess.h"
#include "gateway/ActorSocket.h"
#include "gateway/PollStatuses.h"
#include "gateway/SendWorker.h"
#include "model/HouseModel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// 20 rooms of 30 give the 600 actors of the status pass; its name states that number, so change
// them together.
constexpr int kRooms = 20;
constexpr int kActorsPerRoom = 30;

// A project of 20 rooms with 30 switches each, all sending to `address`, in place of the
// model's rooms.
std::vector<std::shared_ptr<CActor>> BuildProject(CHouseModel& model, const QString& address)
{
    // This flat list shares its actors with the rooms, so a benchmark sees the states the link
    // sets on them.
    std::vector<std::shared_ptr<CActor>> actors;
    std::vector<std::shared_ptr<CRoom>> rooms;
    for (int r = 0; r < kRooms; ++r) {
        std::vector<std::shared_ptr<CActor>> roomActors;
        for (int a = 0; a < kActorsPerRoom; ++a) {
            auto actor = std::make_shared<CActor>(a, r);
            actor->SetFrameField(kFrameSystem, 2);
            // Numbering runs on across rooms, so no two actors share an address: room 2, actor 5
            // gets 65, and the last one gets 599.
            actor->SetFrameField(kFrameAddress, uint16_t(r * kActorsPerRoom + a));
            actor->m_ip = address;
            roomActors.push_back(actor);
            actors.push_back(actor);
        }
        rooms.push_back(std::make_shared<CRoom>(std::move(roomActors)));
    }
    model.ReplaceRooms(std::move(rooms));
    model.m_connected = true;
    model.m_editMode = false;
    return actors;
}

bool Tap(CHouseModel& model, const std::shared_ptr<CActor>& actor)
{
    // Asks for the opposite of the last confirmed value, so repeated taps alternate between on and
    // off as long as they are confirmed.
    return model.QueueActor(actor, actor->m_confirmedValue.load() == 0 ? kSwitchOn : kSwitchOff);
}

void WaitSettled(const std::shared_ptr<CActor>& actor)
{
    // Yields instead of sleeping, so no sleep interval is added to the measured latency. Any state
    // other than Sending ends the wait, failure included, which is why callers check for Confirmed
    // afterwards.
    while (actor->m_state.load() == ActorState::Sending)
        std::this_thread::yield();
}

double Percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // With 2000 samples a share of 0.99 picks index 1980 of the sorted copy. A share of 1.0 would
    // give 2000, one past the end, so the index is capped at 1999.
    return values[std::min(values.size() - 1, size_t(share * double(values.size())))];
}

void BM_OneCommandFromTapToConfirmed(benchmark::State& state)
{
    // Declared before the worker and therefore destroyed after it, so the simulator is still there
    // while the worker shuts down.
    CSimulatorProcess gateway({});
    if (!gateway.IsReady())
        return state.SkipWithError("the simulator did not start");
    CHouseModel model;
    std::shared_ptr<CActor> actor = BuildProject(model, gateway.Address()).front();
    CSendWorker worker(model, nullptr);
    worker.Start();
    std::vector<double> microseconds;
    long failed = 0;
    for (auto _ : state) {
        // Each round trip is timed by hand because the percentiles need the single samples, not
        // the mean the library reports.
        const Clock::time_point start = Clock::now();
        Tap(model, actor);
        WaitSettled(actor);
        microseconds.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        failed += actor->m_state.load() != ActorState::Confirmed;
    }
    worker.Stop();
    state.counters["p50_us"] = Percentile(microseconds, 0.50);
    state.counters["p99_us"] = Percentile(microseconds, 0.99);
    state.counters["failed"] = double(failed);
}
BENCHMARK(BM_OneCommandFromTapToConfirmed)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_NineQueuedCommandsAllConfirmed(benchmark::State& state)
{
    CSimulatorProcess gateway({});
    if (!gateway.IsReady())
        return state.SkipWithError("the simulator did not start");
    CHouseModel model;
    std::vector<std::shared_ptr<CActor>> actors = BuildProject(model, gateway.Address());
    // Shortens only this list; the model's rooms still hold all 600 actors. The nine left are the
    // first of room 0, with addresses 0 to 8.
    actors.resize(9);
    CSendWorker worker(model, nullptr);
    worker.Start();
    long failed = 0;
    for (auto _ : state) {
        // All nine are queued before the first wait, so the time runs from the first tap to the
        // last settled actor. Waiting in tap order costs nothing extra, as an actor that has
        // already settled returns at once.
        for (const auto& actor : actors)
            Tap(model, actor);
        for (const auto& actor : actors) {
            WaitSettled(actor);
            failed += actor->m_state.load() != ActorState::Confirmed;
        }
    }
    worker.Stop();
    state.counters["failed"] = double(failed);
}
BENCHMARK(BM_NineQueuedCommandsAllConfirmed)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_StatusPassOver600Actors(benchmark::State& state)
{
    CSimulatorProcess gateway({});
    if (!gateway.IsReady())
        return state.SkipWithError("the simulator did not start");
    CHouseModel model;
    std::vector<std::shared_ptr<CActor>> actors = BuildProject(model, gateway.Address());
    // Stays true throughout; the pass runs on the benchmark's own thread, with no worker, over one
    // socket kept for all iterations.
    std::atomic<bool> running{true};
    CActorSocket socket;
    long unreached = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Without this reset an actor reached in an earlier pass would still read Reachable and
        // hide a miss. The timer is paused so that neither the reset nor the count below is
        // measured.
        for (const auto& actor : actors)
            actor->m_state = ActorState::Initial;
        state.ResumeTiming();
        PollStatuses(model, socket, nullptr, running);
        state.PauseTiming();
        for (const auto& actor : actors)
            unreached += actor->m_state.load() != ActorState::Reachable;
        state.ResumeTiming();
    }
    // Summed over all iterations, so ten passes that reach nobody would report 6000.
    state.counters["unreached"] = double(unreached);
}
BENCHMARK(BM_StatusPassOver600Actors)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_StopWhileAnExchangeWaits(benchmark::State& state)
{
    CSimulatorProcess gateway({"--silent"});
    if (!gateway.IsReady())
        return state.SkipWithError("the simulator did not start");
    CHouseModel model;
    std::shared_ptr<CActor> actor = BuildProject(model, gateway.Address()).front();
    // A minute is far longer than the 150 ms pause below, so Stop meets an exchange that is still
    // waiting. If stopping had to sit out the timeout, the result would show it plainly.
    model.m_sendTimeout = 60000;
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration stops its worker, so the next one builds its own. Construction and start
        // are untimed, but the destructor at the end of the body runs with the timer on.
        CSendWorker worker(model, nullptr);
        worker.Start();
        Tap(model, actor);
        // Well into the wait for a reply that never comes.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        state.ResumeTiming();
        worker.Stop();
    }
}
// The count is fixed because every iteration spends at least 150 ms outside the timer; a count
// chosen from the timed part alone could make the run very long.
BENCHMARK(BM_StopWhileAnExchangeWaits)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();
