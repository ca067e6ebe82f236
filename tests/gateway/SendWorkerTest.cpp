#include "gateway/SendWorker.h"
#include "gateway/PollStatuses.h"
#include "tests/gateway/GatewayFixture.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// Counts the worker's redraw requests and lets a test wait for them.
class CRedrawCounter
{
public:
    std::function<void()> Callback()
    {
        // Holds a pointer to this counter and is called on the worker's thread, so the counter
        // must outlive the worker. The tests declare it first, which destroys it last.
        return [this] {
            std::lock_guard<std::mutex> guard(m_mutex);
            ++m_count;
            m_changed.notify_all();
        };
    }
    int Count() const
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_count;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_count = 0;
};

// Polls until `done` holds; the worker runs on its own thread.
template <class Condition> bool Eventually(Condition done, int timeoutMs = 5000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Tests the condition before looking at the clock, so one that already holds returns true
    // without a sleep.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// True for any outcome, failed or confirmed; the tests check afterwards which one it was.
bool Settled(const std::shared_ptr<CActor>& actor)
{
    return actor->m_state.load() != ActorState::Sending;
}

using SendWorkerTest = GatewayFixture;

TEST_F(SendWorkerTest, SeveralQuickTapsAreAllConfirmedWithARedrawEach)
{
    // The delay keeps the first exchange open while the other four taps arrive.
    CGatewaySimulator gateway({"--delay", "20"});
    ASSERT_TRUE(gateway.Start());
    Model().m_connected = true;
    std::vector<std::shared_ptr<CActor>> actors;
    for (int i = 0; i < 5; ++i)
        actors.push_back(AddActor(gateway.AddressText(), i + 1));

    CRedrawCounter redraws;
    CSendWorker worker(Model(), redraws.Callback());
    worker.Start();
    // The first tap starts an exchange; the others queue up behind it, each with its own signal
    // lost in the one the worker resets, and none may be left for the ten-second poll.
    for (const auto& actor : actors)
        ASSERT_TRUE(Tap(actor));
    // Eventually gives up after five seconds, so an actor left waiting for the ten-second poll
    // fails here.
    for (const auto& actor : actors)
        EXPECT_TRUE(Eventually([&] { return Settled(actor); }));
    // Stopped before the redraws are counted, since an actor's state may change shortly before its
    // redraw is requested.
    worker.Stop();
    for (const auto& actor : actors)
        EXPECT_EQ(actor->m_state.load(), ActorState::Confirmed);
    EXPECT_EQ(redraws.Count(), 5);
}

TEST_F(SendWorkerTest, InDemoModeATappedSwitchWithoutAddressEndsFailedInsteadOfStayingSending)
{
    std::shared_ptr<CActor> actor = AddActor(QString());
    // The redraw callback may be null; the worker then serves commands without asking for redraws.
    CSendWorker worker(Model(), nullptr);
    worker.Start();
    ASSERT_TRUE(Tap(actor));
    EXPECT_TRUE(Eventually([&] { return Settled(actor); }));
    worker.Stop();
    EXPECT_EQ(actor->m_state.load(), ActorState::Failed);
    // A failed command takes its requested value back, so the actor does not go on asking for a
    // state it never reached.
    EXPECT_EQ(actor->m_requestedValue.load(), kSwitchOff);
    // Settled, it can be tapped again.
    EXPECT_TRUE(Tap(actor));
}

TEST_F(SendWorkerTest, StopCutsAnExchangeShortAndTheCommandEndsFailed)
{
    CGatewaySimulator gateway({"--silent"});
    ASSERT_TRUE(gateway.Start());
    Model().m_connected = true;
    // Set before the worker starts, and long enough that only Stop can end the exchange within the
    // test's limit.
    Model().m_sendTimeout = 60000;
    std::shared_ptr<CActor> actor = AddActor(gateway.AddressText());
    CRedrawCounter redraws;
    CSendWorker worker(Model(), redraws.Callback());
    worker.Start();
    ASSERT_TRUE(Tap(actor));
    // Waits until the command has reached the gateway, so that Stop falls into a running exchange
    // and not before it.
    ASSERT_TRUE(gateway.WaitForLines("command from"));
    const auto before = std::chrono::steady_clock::now();
    worker.Stop();
    // Not a speed check (the benchmarks measure that): an exchange left to its minute-long wait
    // would show here as a stop of a minute.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(10));
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_EQ(actor->m_state.load(), ActorState::Failed);
    const int afterStop = redraws.Count();
    // Leaves time for a late redraw request to show up after the stop.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(redraws.Count(), afterStop);
}

TEST_F(SendWorkerTest, ActorsStillQueuedAtAStopAreServedByTheNextWorker)
{
    CGatewaySimulator gateway({"--silent-frames"});
    ASSERT_TRUE(gateway.Start());
    Model().m_connected = true;
    Model().m_sendTimeout = 60000;
    std::shared_ptr<CActor> first = AddActor(gateway.AddressText(), 1);
    std::shared_ptr<CActor> second = AddActor(gateway.AddressText(), 2);
    {
        // There is no explicit Stop: leaving the block destroys the worker, and that ends the
        // exchange under way.
        CSendWorker worker(Model(), nullptr);
        worker.Start();
        ASSERT_TRUE(Tap(first));
        // The first command must be under way before the second tap, so that the second is still
        // queued when the worker goes.
        ASSERT_TRUE(gateway.WaitForLines("address 1"));
        ASSERT_TRUE(Tap(second));
    }
    EXPECT_EQ(first->m_state.load(), ActorState::Failed);
    // Still Sending because the queue belongs to the model and outlives the worker; the next
    // worker gets the same model and finds the command there.
    EXPECT_EQ(second->m_state.load(), ActorState::Sending);

    // Back to 200 ms before the next worker starts: the gateway still does not answer frames, so
    // the second command can end only by running out of time.
    Model().m_sendTimeout = kShortTimeoutMs;
    CSendWorker next(Model(), nullptr);
    next.Start();
    EXPECT_TRUE(Eventually([&] { return Settled(second); }));
    EXPECT_EQ(second->m_state.load(), ActorState::Failed);
}

class PollStatusesTest : public GatewayFixture
{
protected:
    // The running flag that a pass gets from its caller; clearing it ends the pass.
    std::atomic<bool> m_running{true};
    CActorSocket m_socket;
};

TEST_F(PollStatusesTest, APassQueriesEveryActorWithAnAddressAndRedrawsOnce)
{
    CGatewaySimulator gateway;
    ASSERT_TRUE(gateway.Start());
    Model().m_connected = true;
    std::shared_ptr<CActor> first = AddActor(gateway.AddressText());
    std::shared_ptr<CActor> without = AddActor(QString());
    Model().AppendRoom(std::make_shared<CRoom>());
    std::shared_ptr<CActor> second = Model().AppendActor(Model().Room(1), 0, 0);
    // This actor is already on its room, so its address is set through the model. Its own frame is
    // passed back in, which leaves the address as the only change.
    Model().SetAddressing(*second, second->m_frame, gateway.AddressText());
    CRedrawCounter redraws;
    PollStatuses(Model(), m_socket, redraws.Callback(), m_running);
    EXPECT_EQ(first->m_state.load(), ActorState::Reachable);
    EXPECT_EQ(second->m_state.load(), ActorState::Reachable);
    EXPECT_EQ(without->m_state.load(), ActorState::Initial);
    // One redraw for the whole pass, not one for each actor.
    EXPECT_EQ(redraws.Count(), 1);
    gateway.Stop();
    EXPECT_EQ(gateway.CountLines("status query from"), 2);
}

TEST_F(PollStatusesTest, InEditModeAPassSendsNothingAndDoesNotRedraw)
{
    CGatewaySimulator gateway;
    ASSERT_TRUE(gateway.Start());
    Model().m_connected = true;
    std::shared_ptr<CActor> actor = AddActor(gateway.AddressText());
    // The model is connected and the actor has an address, so edit mode alone keeps the pass from
    // sending.
    Model().SetEditMode(true);
    CRedrawCounter redraws;
    PollStatuses(Model(), m_socket, redraws.Callback(), m_running);
    EXPECT_EQ(actor->m_state.load(), ActorState::Initial);
    EXPECT_EQ(redraws.Count(), 0);
    gateway.Stop();
    EXPECT_EQ(gateway.CountLines(" from "), 0);
}

TEST_F(PollStatusesTest, AQueuedCommandMetOnTheWayIsServedFirstAndRedrawnAtOnceThenThePassGoesOn)
{
    CGatewaySimulator gateway;
    ASSERT_TRUE(gateway.Start());
    Model().m_connected = true;
    std::shared_ptr<CActor> polled = AddActor(gateway.AddressText(), 1);
    std::shared_ptr<CActor> other = AddActor(gateway.AddressText(), 2);
    std::shared_ptr<CActor> tapped = AddActor(QString(), 3);
    Model().SetAddressing(*tapped, tapped->m_frame, gateway.AddressText());
    ASSERT_TRUE(Tap(tapped));
    CRedrawCounter redraws;
    PollStatuses(Model(), m_socket, redraws.Callback(), m_running);
    EXPECT_EQ(tapped->m_state.load(), ActorState::Confirmed);
    EXPECT_EQ(polled->m_state.load(), ActorState::Reachable);
    EXPECT_EQ(other->m_state.load(), ActorState::Reachable);
    EXPECT_EQ(redraws.Count(), 2);
    gateway.Stop();
    const std::vector<std::string> lines = gateway.Lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1].rfind("command from", 0), 0u) << gateway.Output();
    EXPECT_EQ(gateway.CountLines("status query from"), 3);
}

// Each actor's status query carries its own requested value, which is how the simulator's
// lines tell the actors apart.
TEST_F(PollStatusesTest, AnActorDeletedWhileAPassRunsIsNeverQueriedAfterItsDelete)
{
    CGatewaySimulator gateway({"--delay", "5"});
    ASSERT_TRUE(gateway.Start());
    Model().m_connected = true;
    constexpr int kActors = 20;
    constexpr int kDeleted = 12;
    std::vector<std::shared_ptr<CActor>> actors;
    for (int i = 0; i < kActors; ++i) {
        actors.push_back(AddActor(gateway.AddressText(), i));
        // Gives actor i the value 100 + i, so the deleted actor 12 would show up as "value 112".
        actors.back()->m_requestedValue = 100 + i;
        actors.back()->m_confirmedValue = 100 + i;
    }
    // Runs on a thread of its own so that the test can delete and replace things while the pass is
    // under way.
    std::thread pass([&] { PollStatuses(Model(), m_socket, nullptr, m_running); });
    // The pass has now reached actor 3, and with 5 ms for each reply it is still well short of
    // actor 12 when that is deleted.
    ASSERT_TRUE(gateway.WaitForLines("value 103"));
    DeleteActor(actors[kDeleted]);
    // Taken after the delete has returned; only lines from here on are searched for the deleted
    // actor.
    const int linesAtDelete = int(gateway.Lines().size());
    // The rest of the project is reshaped while the pass goes on, as a load does it; the pass
    // holds what it took.
    Model().ReplaceRooms({std::make_shared<CRoom>()});
    pass.join();
    gateway.Stop();
    const std::vector<std::string> lines = gateway.Lines();
    for (size_t i = size_t(linesAtDelete); i < lines.size(); ++i)
        EXPECT_EQ(lines[i].find("value 112"), std::string::npos) << lines[i];
    EXPECT_EQ(actors[kDeleted]->m_state.load(), ActorState::Initial);
    // The last actor is queried although its room has left the model, which shows that the pass
    // works from its own list and not from the current rooms.
    EXPECT_EQ(actors[kActors - 1]->m_state.load(), ActorState::Reachable);
}

TEST_F(PollStatusesTest, APassEndsEarlyWhenTheWorkerIsStopping)
{
    CGatewaySimulator gateway;
    ASSERT_TRUE(gateway.Start());
    Model().m_connected = true;
    std::shared_ptr<CActor> actor = AddActor(gateway.AddressText());
    // Cleared before the pass begins, so it must end before its first query and also leave out the
    // closing redraw.
    m_running = false;
    CRedrawCounter redraws;
    PollStatuses(Model(), m_socket, redraws.Callback(), m_running);
    EXPECT_EQ(actor->m_state.load(), ActorState::Initial);
    EXPECT_EQ(redraws.Count(), 0);
}

} // namespace
