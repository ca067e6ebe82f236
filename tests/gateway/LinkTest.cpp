// The link as the worker keeps it over time: a tap never waits behind a status query, a
// gateway that goes silent shows on every mark and comes back by itself, the program's own
// frames never count, and port 7042 is taken as soon as it is free.
#include "gateway/ActorSocket.h"
#include "gateway/Exchange.h"
#include "gateway/Handshake.h"
#include "gateway/Reconnect.h"
#include "gateway/SendWorker.h"
#include "tests/gateway/GatewayFixture.h"

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

template <class Condition> bool Eventually(Condition done, int timeoutMs = 5000)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// What the worker told about the link, from its own thread.
class CLinkEvents
{
public:
    std::function<void(LinkEvent)> Callback()
    {
        return [this](LinkEvent event) {
            std::lock_guard<std::mutex> guard(m_mutex);
            m_events.push_back(event);
        };
    }
    int Count(LinkEvent event) const
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return int(std::count(m_events.begin(), m_events.end(), event));
    }

private:
    mutable std::mutex m_mutex;
    std::vector<LinkEvent> m_events;
};

class LinkTest : public GatewayFixture
{
protected:
    void StartWorker()
    {
        m_worker = std::make_unique<CSendWorker>(Model(), nullptr, m_events.Callback());
        m_worker->Start();
    }
    void RequestPass()
    {
        Model().m_pollRequested = true;
        Model().m_sendEvent.Set();
    }
    void TearDown() override { m_worker.reset(); }

    CLinkEvents m_events;
    std::unique_ptr<CSendWorker> m_worker;
};

// The bound holds connected and in demo mode alike: the query under way gives way to the tap
// at its next wait slice, and the tap then takes its own attempts.
TEST_F(LinkTest, ATapDuringAPassOverASilentGatewayEndsWithinItsOwnAttempts)
{
    constexpr int kTimeoutMs = 500;
    for (bool connected : {true, false}) {
        SCOPED_TRACE(connected ? "connected" : "demo mode");
        CGatewaySimulator gateway({"--silent"});
        ASSERT_TRUE(gateway.Start());
        Model().m_connected = connected;
        Model().m_sendTimeout = kTimeoutMs;
        Model().m_sendAttempts = 2;
        std::vector<std::shared_ptr<CActor>> actors;
        for (int i = 0; i < 4; ++i)
            actors.push_back(AddActor(gateway.AddressText(), i + 1));
        StartWorker();
        RequestPass();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const auto tapped = Clock::now();
        ASSERT_TRUE(Tap(actors[2]));
        ASSERT_TRUE(Eventually([&] { return actors[2]->m_state.load() != ActorState::Sending; }, 10000));
        const auto took =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - tapped).count();
        // Correctness, not speed: behind the query it would take up to twice as long. The slack
        // covers one wait slice and a loaded machine.
        EXPECT_LE(took, 2 * kTimeoutMs + 100 + 400);
        EXPECT_EQ(actors[2]->m_state.load(), ActorState::Failed);
        m_worker.reset();
        Model().ReplaceRooms({std::make_shared<CRoom>()});
    }
}

// Correctness of the lock, not speed: a handshake that waited for the worker's pass would wait
// out the pass's query, seconds here.
TEST_F(LinkTest, AHandshakeDuringADemoPassStartsAtOnce)
{
    CGatewaySimulator gateway;
    CGatewaySimulator silent({"--silent"});
    ASSERT_TRUE(gateway.Start());
    ASSERT_TRUE(silent.Start());
    Model().m_sendTimeout = 2000;
    for (int i = 0; i < 13; ++i)
        AddActor(silent.AddressText(), i + 1);
    StartWorker();
    RequestPass();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto before = Clock::now();
    EXPECT_TRUE(Handshake(Model(), gateway.AddressText()));
    EXPECT_LT(Clock::now() - before, std::chrono::milliseconds(100 + 400));
}

TEST_F(LinkTest, AGatewayThatGoesSilentTurnsEveryMarkWithinOnePassAndTheLinkComesBack)
{
    CGatewaySimulator gateway;
    ASSERT_TRUE(gateway.Start());
    std::vector<std::shared_ptr<CActor>> actors;
    for (int i = 0; i < 5; ++i)
        actors.push_back(AddActor(gateway.AddressText(), i + 1));
    StartWorker();
    ASSERT_TRUE(Handshake(Model(), gateway.AddressText()));
    // The handshake's own pass settles the marks.
    for (const auto& actor : actors)
        ASSERT_TRUE(Eventually([&] { return actor->m_state.load() == ActorState::Reachable; }));
    ASSERT_TRUE(Tap(actors[0]));
    ASSERT_TRUE(Eventually([&] { return actors[0]->m_state.load() == ActorState::Confirmed; }));

    gateway.Stop();
    RequestPass();
    // The report comes last, after the link is down and every mark is reset.
    ASSERT_TRUE(Eventually([&] { return m_events.Count(LinkEvent::Lost) > 0; }));
    EXPECT_FALSE(Model().m_connected.load());
    EXPECT_EQ(m_events.Count(LinkEvent::Lost), 1);
    for (const auto& actor : actors)
        EXPECT_EQ(actor->m_state.load(), ActorState::Initial);
    // What was confirmed is still known; only the answer is missing.
    EXPECT_EQ(actors[0]->m_confirmedValue.load(), kSwitchOn);

    // The background retry finds the gateway again once it is back.
    CGatewaySimulator back({}, gateway.Host());
    std::mutex mutex;
    CHandshakeResult proven;
    QString provenAddress;
    CReconnect reconnect(Model(), [&](const QString& address, const CHandshakeResult& result) {
        std::lock_guard<std::mutex> guard(mutex);
        provenAddress = address;
        proven = result;
    });
    reconnect.SetSchedule({20, 50});
    // A wrong address first: the retries go on to the next one.
    reconnect.Start({QString::fromStdString(AbsentAddressNextTo(gateway.Address())), gateway.AddressText()});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(back.Start());
    ASSERT_TRUE(Eventually([&] { return !reconnect.IsRunning(); }));
    {
        std::lock_guard<std::mutex> guard(mutex);
        ASSERT_TRUE(proven.m_genuine);
        EXPECT_TRUE(ApplyHandshake(Model(), provenAddress, proven));
    }
    for (const auto& actor : actors)
        EXPECT_TRUE(Eventually([&] { return actor->m_state.load() == ActorState::Reachable; }));
    ASSERT_TRUE(Tap(actors[1]));
    EXPECT_TRUE(Eventually([&] { return actors[1]->m_state.load() == ActorState::Confirmed; }));
}

TEST_F(LinkTest, SilenceFromAnAddressNoHandshakeProvedNeverLosesTheLink)
{
    CGatewaySimulator gateway;
    CGatewaySimulator silent({"--silent"});
    ASSERT_TRUE(gateway.Start());
    ASSERT_TRUE(silent.Start());
    ASSERT_TRUE(Handshake(Model(), gateway.AddressText()));
    std::vector<std::shared_ptr<CActor>> wrong;
    for (int i = 0; i < CLinkWatch::kSilentExchangesForLoss + 1; ++i)
        wrong.push_back(AddActor(silent.AddressText(), i + 1));
    StartWorker();
    for (const auto& actor : wrong) {
        ASSERT_TRUE(Tap(actor));
        ASSERT_TRUE(Eventually([&] { return actor->m_state.load() == ActorState::Failed; }));
    }
    EXPECT_TRUE(Model().m_connected.load());
    EXPECT_EQ(m_events.Count(LinkEvent::Lost), 0);
}

// The fixture of a project whose actors name this machine while the program holds port 7042
// and no simulator runs: every frame comes straight back to the program's own socket.
TEST_F(LinkTest, TheProgramsOwnFramesNeverCountAsAnAnswerAndAreToldOnce)
{
    CActorSocket probe;
    ASSERT_NE(probe.Acquire(), nullptr);
    ASSERT_TRUE(probe.HoldsActorPort()) << "port 7042 must be free in the test's own network";
    probe.Close();
    Model().m_connected = true;
    for (const char* address : {"127.0.0.1", "127.3.2.1"}) {
        SCOPED_TRACE(address);
        auto commanded = AddActor(QString::fromLatin1(address), 1);
        auto polled = AddActor(QString::fromLatin1(address), 2);
        CActorSocket socket;
        CExchangeReport report;
        ASSERT_TRUE(Tap(commanded));
        EXPECT_EQ(ExchangeActor(Model(), socket, nullptr, false, &report), ExchangeResult::CommandServed);
        EXPECT_EQ(commanded->m_state.load(), ActorState::Failed);
        EXPECT_GE(report.m_ownDatagrams, 1);
        EXPECT_EQ(ExchangeActor(Model(), socket, polled, true, &report), ExchangeResult::Nothing);
        EXPECT_EQ(polled->m_state.load(), ActorState::Initial);
        EXPECT_GE(report.m_ownDatagrams, 1);
    }
    StartWorker();
    for (const auto& actor : FirstRoom().Actors()) {
        ASSERT_TRUE(Tap(actor));
        ASSERT_TRUE(Eventually([&] { return actor->m_state.load() == ActorState::Failed; }));
    }
    EXPECT_EQ(m_events.Count(LinkEvent::OwnFrames), 1);
}

TEST_F(LinkTest, ASocketThatFoundPort7042TakenTakesItOnceItIsFree)
{
    auto blocker = std::make_unique<CUdpSocket>();
    ASSERT_TRUE(blocker->Open());
    ASSERT_TRUE(blocker->Bind(in_addr{htonl(INADDR_ANY)}, kActorPort));
    CActorSocket socket;
    ASSERT_NE(socket.Acquire(), nullptr);
    EXPECT_FALSE(socket.HoldsActorPort());
    EXPECT_NE(socket.Acquire()->LocalPort(), 0);
    blocker.reset();
    EXPECT_TRUE(Eventually(
        [&] {
            socket.Acquire();
            return socket.HoldsActorPort();
        },
        3000));
    EXPECT_EQ(socket.Acquire()->LocalPort(), kActorPort);
}

TEST_F(LinkTest, StoppingTheRetriesCutsAWaitAndAHandshakeShort)
{
    CGatewaySimulator silent({"--silent"});
    ASSERT_TRUE(silent.Start());
    Model().m_sendTimeout = 60000;
    bool called = false;
    CReconnect reconnect(Model(), [&](const QString&, const CHandshakeResult&) { called = true; });
    for (int firstDelay : {60000, 0}) {
        reconnect.SetSchedule({firstDelay});
        reconnect.Start({silent.AddressText()});
        if (firstDelay == 0) {
            ASSERT_TRUE(silent.WaitForLines("handshake from"));
        }
        const auto before = Clock::now();
        reconnect.Stop();
        EXPECT_LT(Clock::now() - before, std::chrono::seconds(5));
        EXPECT_FALSE(reconnect.IsRunning());
    }
    EXPECT_FALSE(called);
}

} // namespace
