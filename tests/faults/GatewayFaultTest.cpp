// The gateway link under faults, against the simulator and a scripted fake gateway on
// loopback: every command still ends Confirmed or Failed (its value rolled back), no actor is
// left Sending once its exchange is over, and the worker goes on serving.
#include "tests/faults/FakeGateway.h"
#include "tests/support/GatewaySimulator.h"

#include "gateway/SendWorker.h"
#include "model/HouseModel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

constexpr int kTimeoutMs = 150;
constexpr int kAttempts = 2;
constexpr int kActors = 6;

enum class CExpect
{
    AllConfirmed,
    AllFailed,
    Either,
};

class GatewayFault : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Model().m_sendTimeout = kTimeoutMs;
        Model().m_sendAttempts = kAttempts;
        Model().AppendRoom(std::make_shared<CRoom>());
        m_worker.Start();
    }

    void TearDown() override { m_worker.Stop(); }

    CHouseModel& Model() { return m_model; }

    std::vector<std::shared_ptr<CActor>> AddActors(const std::string& ip, int count = kActors)
    {
        std::vector<std::shared_ptr<CActor>> actors;
        for (int i = 0; i < count; ++i) {
            // Complete before it goes on the room, where the running worker can see it.
            auto actor = std::make_shared<CActor>(10 * i, 10);
            actor->SetFrameField(kFrameSystem, 2);
            actor->SetFrameField(kFrameAddress, uint16_t(i + 1));
            actor->m_ip = QString::fromStdString(ip);
            Model().AppendActor(Model().Room(0), actor);
            actors.push_back(actor);
        }
        return actors;
    }

    // Taps every actor once, as the plan view does, waits until each has settled and checks
    // the outcome of each against the value it had. Returns how many were confirmed.
    int TapAllAndSettle(const std::vector<std::shared_ptr<CActor>>& actors, CExpect expect)
    {
        std::vector<int> before, wanted;
        for (const auto& actor : actors) {
            before.push_back(actor->m_confirmedValue.load());
            wanted.push_back(before.back() == 0 ? kSwitchOn : kSwitchOff);
            EXPECT_TRUE(Model().QueueActor(actor, wanted.back()));
        }
        int confirmed = 0;
        for (size_t i = 0; i < actors.size(); ++i) {
            CActor& actor = *actors[i];
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (actor.m_state.load() == ActorState::Sending && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            const ActorState state = actor.m_state.load();
            EXPECT_TRUE(state == ActorState::Confirmed || state == ActorState::Failed)
                << "actor " << i << " is left in state " << int(state);
            if (state == ActorState::Confirmed) {
                ++confirmed;
                EXPECT_EQ(actor.m_confirmedValue.load(), wanted[i]);
                EXPECT_EQ(actor.m_requestedValue.load(), wanted[i]);
                EXPECT_NE(expect, CExpect::AllFailed) << "actor " << i;
            } else if (state == ActorState::Failed) {
                EXPECT_EQ(actor.m_confirmedValue.load(), before[i]);
                EXPECT_EQ(actor.m_requestedValue.load(), before[i])
                    << "the failed change was not rolled back";
                EXPECT_NE(expect, CExpect::AllConfirmed) << "actor " << i;
            }
        }
        return confirmed;
    }

    // The worker still serves: a command to a sound gateway is confirmed.
    void ExpectWorkerStillServes()
    {
        CGatewaySimulator sound;
        ASSERT_TRUE(sound.Start()) << sound.Output();
        Model().m_connected = true;
        EXPECT_EQ(TapAllAndSettle(AddActors(sound.Address(), 1), CExpect::AllConfirmed), 1);
    }

    CHouseModel m_model;
    CSendWorker m_worker{m_model, [] {}};
};

struct CSimulatorFault
{
    const char* name;
    CSimulatorOptions options;
    int rounds;
    CExpect expect;
};

void PrintTo(const CSimulatorFault& row, std::ostream* out)
{
    *out << row.name;
}

const CSimulatorFault kSimulatorFaults[] = {
    {"ThirtyPercentOfRequestsLost", SimulatorOptions([](CSimulatorOptions& o) {
         o.m_dropPercent = 30;
         o.m_seed = 7;
     }),
     5, CExpect::Either},
    // A late answer to one command that comes while a later one waits confirms that one: the
    // protocol carries no sequence number to tell them apart.
    {"RepliesDelayedPastTheTimeout",
     SimulatorOptions([](CSimulatorOptions& o) { o.m_delayMs = 4 * kTimeoutMs; }), 2, CExpect::Either},
    {"RepliesFromAForeignAddress", SimulatorOptions([](CSimulatorOptions& o) { o.m_replyAddress = "pick"; }),
     1, CExpect::AllFailed},
    {"RepliesFromTheGatewaysAddressButAnotherPort",
     SimulatorOptions([](CSimulatorOptions& o) { o.m_replyPort = 0; }), 2, CExpect::AllConfirmed},
    {"NoRepliesToActorFrames", SimulatorOptions([](CSimulatorOptions& o) { o.m_silentFrames = true; }), 1,
     CExpect::AllFailed},
};

class SimulatorFault : public GatewayFault, public ::testing::WithParamInterface<CSimulatorFault>
{
};

TEST_P(SimulatorFault, EveryCommandEndsConfirmedOrFailedAndTheWorkerGoesOnServing)
{
    CSimulatorOptions options = GetParam().options;
    if (options.m_replyAddress == "pick") {
        options.m_address = CGatewaySimulator::RandomLoopbackAddress();
        options.m_replyAddress = CGatewaySimulator::OtherLoopbackAddress(options.m_address);
    }
    CGatewaySimulator gateway(options);
    ASSERT_TRUE(gateway.Start()) << gateway.Output();
    Model().m_connected = true;
    const auto actors = AddActors(gateway.Address());

    int confirmed = 0;
    for (int round = 0; round < GetParam().rounds; ++round)
        confirmed += TapAllAndSettle(actors, GetParam().expect);
    if (GetParam().expect == CExpect::Either) {
        EXPECT_GT(confirmed, 0) << "with some replies lost, the others still confirm";
    }
    ExpectWorkerStillServes();
}

INSTANTIATE_TEST_SUITE_P(Gateway, SimulatorFault, ::testing::ValuesIn(kSimulatorFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// A gateway that answers the handshake wrongly proves nothing: the program stays in demo mode,
// stores nothing, and taps there still settle.
TEST_F(GatewayFault, AWrongHandshakeAnswerLeavesDemoModeWhereTapsStillSettle)
{
    CGatewaySimulator gateway(SimulatorOptions([](CSimulatorOptions& o) { o.m_wrongAnswer = true; }));
    ASSERT_TRUE(gateway.Start()) << gateway.Output();
    Model().m_systemList = QStringLiteral("FS20/");
    EXPECT_FALSE(Model().Handshake(gateway.AddressText()));
    EXPECT_FALSE(Model().m_connected.load());
    EXPECT_EQ(Model().m_systemList, QStringLiteral("FS20/"));
    EXPECT_TRUE(Model().m_gatewayAddress.isEmpty());

    TapAllAndSettle(AddActors(gateway.Address(), 3), CExpect::AllFailed);
    ExpectWorkerStillServes();
}

struct CDatagramCase
{
    const char* name;
    CFakeGateway::CScript script;
    CExpect expect;
    // Sending a flood takes the fake gateway a while of its own on a loaded machine.
    int timeoutMs = kTimeoutMs;
};

void PrintTo(const CDatagramCase& row, std::ostream* out)
{
    *out << row.name;
}

using CFrom = CFakeGateway::CFrom;

const CDatagramCase kDatagramCases[] = {
    {"AnEmptyDatagramIsNoReply", {0, {{CFrom::Gateway, 0}}}, CExpect::AllFailed},
    {"AnEmptyDatagramDoesNotHideTheReplyBehindIt",
     {0, {{CFrom::Gateway, 0}, {CFrom::Gateway, 1}}},
     CExpect::AllConfirmed},
    {"A1024ByteReplyCounts", {0, {{CFrom::Gateway, 1024}}}, CExpect::AllConfirmed},
    {"A65000ByteReplyCounts", {0, {{CFrom::Gateway, 65000}}}, CExpect::AllConfirmed},
    {"A65000ByteDatagramFromAForeignAddressIsNoReply",
     {0, {{CFrom::ForeignAddress, 65000}}},
     CExpect::AllFailed},
    {"AReplyFromAnotherPortOfTheGatewaysAddressCounts",
     {0, {{CFrom::GatewayOtherPort, 18}}},
     CExpect::AllConfirmed},
    {"TenThousandUnsolicitedDatagramsBeforeTheReply",
     {10000, {{CFrom::Gateway, 18}}, 5},
     CExpect::AllConfirmed},
    {"TenThousandUnsolicitedDatagramsAndNoReply", {10000, {}}, CExpect::AllFailed},
};

class DatagramFault : public GatewayFault, public ::testing::WithParamInterface<CDatagramCase>
{
};

TEST_P(DatagramFault, EveryCommandEndsAsTheDatagramsSayAndTheWorkerGoesOnServing)
{
    CFakeGateway gateway(GetParam().script);
    ASSERT_TRUE(gateway.Start());
    Model().m_connected = true;
    Model().m_sendTimeout = GetParam().timeoutMs;
    TapAllAndSettle(AddActors(gateway.Address(), 3), GetParam().expect);
    // Repeated replies to one frame may answer the next ones while they wait.
    EXPECT_GE(gateway.FramesServed(), 1);
    ExpectWorkerStillServes();
}

INSTANTIATE_TEST_SUITE_P(Gateway, DatagramFault, ::testing::ValuesIn(kDatagramCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
