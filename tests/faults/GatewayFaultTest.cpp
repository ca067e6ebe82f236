// The gateway link under faults, against the simulator and a scripted fake gateway on the
// rig's second host (on loopback where the rig cannot be made): every command ends Confirmed
// or Failed (its value rolled back), none is left Sending, a command is Confirmed only when an
// answer reached it while it waited, and the worker goes on serving.
#include "tests/faults/FakeGateway.h"
#include "tests/support/GatewaySimulator.h"

#include "gateway/Handshake.h"
#include "gateway/SendWorker.h"
#include "model/HouseModel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>

namespace {

constexpr int kTimeoutMs = 150;
constexpr int kAttempts = 2;
constexpr int kActorsPerRound = 6;

enum class Expect
{
    AllConfirmed,
    AllFailed,
    SomeConfirmed, // some answers are lost, the others still confirm
    Either,
};

// What the gateway's side saw and did, in its own order: a frame of one exchange (the actor's
// address, or a number of its own for a status query), or an answer leaving.
struct CLinkEvent
{
    bool m_answer = false;
    int m_exchange = 0;
};

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

// An answer sent at once is announced by its request's own line; a late or repeated one by a
// line of its own when it leaves.
bool IsAnswerLeaving(const std::string& line)
{
    if (StartsWith(line, "late answer to ") || StartsWith(line, "second answer to "))
        return true;
    // "answered", "answered, again ..." or "answered [bytes]" go out at once; "answered in" later.
    const std::string answered = ": answered";
    const size_t at = line.find(answered);
    return at != std::string::npos && line.compare(at + answered.size(), 3, " in") != 0;
}

std::vector<CLinkEvent> SimulatorEvents(const std::vector<std::string>& lines)
{
    std::vector<CLinkEvent> events;
    int statusQueries = 0;
    for (const std::string& line : lines) {
        const size_t address = line.find(" address ");
        if (StartsWith(line, "command from ") && address != std::string::npos)
            events.push_back({false, std::stoi(line.substr(address + 9))});
        else if (StartsWith(line, "status query from "))
            events.push_back({false, -++statusQueries});
        if (IsAnswerLeaving(line))
            events.push_back({true, 0});
    }
    return events;
}

std::vector<CLinkEvent> FakeGatewayEvents(const CFakeGateway& gateway)
{
    std::vector<CLinkEvent> events;
    for (const CFakeGateway::CEvent& event : gateway.Events())
        events.push_back({event.m_answer, event.m_actorAddress});
    return events;
}

// The worker serves one exchange at a time, so an exchange waits from its first frame until
// the next exchange's first frame reaches the gateway. A command may be Confirmed only when an
// answer left the gateway in between: one that left before its first frame came in is stale,
// and must not count whatever it answers. A late answer to an earlier command that leaves in
// between does count: the protocol carries nothing to tell it apart.
void ExpectConfirmedOnlyByAnAnswerWhileItWaited(const std::vector<CLinkEvent>& events,
                                                const std::map<int, ActorState>& outcomes)
{
    for (const auto& outcome : outcomes) {
        // Named copies, not a structured binding: the lambdas below capture them.
        const int address = outcome.first;
        if (outcome.second != ActorState::Confirmed)
            continue;
        auto first = std::find_if(events.begin(), events.end(), [&](const CLinkEvent& e) {
            return !e.m_answer && e.m_exchange == address;
        });
        ASSERT_NE(first, events.end()) << "actor " << address << " is Confirmed, yet no frame of it arrived";
        auto next = std::find_if(first, events.end(),
                                 [&](const CLinkEvent& e) { return !e.m_answer && e.m_exchange != address; });
        EXPECT_TRUE(std::any_of(first, next, [](const CLinkEvent& e) { return e.m_answer; }))
            << "actor " << address << " is Confirmed, yet no answer left the gateway while it waited";
    }
}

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

    // Switches with the addresses 1, 2, ... of their own across the whole test, so the
    // gateway's side tells every command apart.
    std::vector<std::shared_ptr<CActor>> AddActors(const std::string& ip, int count = kActorsPerRound)
    {
        std::vector<std::shared_ptr<CActor>> actors;
        for (int i = 0; i < count; ++i) {
            // Complete before it goes on the room, where the running worker can see it.
            auto actor = std::make_shared<CActor>(10 * i, 10);
            actor->SetFrameField(kFrameSystem, 2);
            actor->SetFrameField(kFrameAddress, uint16_t(++m_lastAddress));
            actor->m_ip = QString::fromStdString(ip);
            Model().AppendActor(Model().Room(0), actor);
            actors.push_back(actor);
        }
        return actors;
    }

    // Taps every actor once, as the plan view does, waits until each has settled and checks
    // the outcome of each against the value it had. Returns how many were confirmed.
    int TapAllAndSettle(const std::vector<std::shared_ptr<CActor>>& actors, Expect expect)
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
            m_outcomes[actor.FrameField(kFrameAddress)] = state;
            EXPECT_TRUE(state == ActorState::Confirmed || state == ActorState::Failed)
                << "actor " << i << " is left in state " << int(state);
            if (state == ActorState::Confirmed) {
                ++confirmed;
                EXPECT_EQ(actor.m_confirmedValue.load(), wanted[i]);
                EXPECT_EQ(actor.m_requestedValue.load(), wanted[i]);
                EXPECT_NE(expect, Expect::AllFailed) << "actor " << i;
            } else if (state == ActorState::Failed) {
                EXPECT_EQ(actor.m_confirmedValue.load(), before[i]);
                EXPECT_EQ(actor.m_requestedValue.load(), before[i])
                    << "the failed change was not rolled back";
                EXPECT_NE(expect, Expect::AllConfirmed) << "actor " << i;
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
        EXPECT_EQ(TapAllAndSettle(AddActors(sound.Address(), 1), Expect::AllConfirmed), 1);
    }

    CHouseModel m_model;
    CSendWorker m_worker{m_model, [] {}};
    int m_lastAddress = 0;
    // The last outcome of every tapped actor, by its address.
    std::map<int, ActorState> m_outcomes;
};

struct CSimulatorFault
{
    const char* name;
    std::vector<std::string> options;
    int rounds;
    Expect expect;
    // Between rounds: answers still on their way then wait on the program's socket when the
    // next round's first command is sent, and must not count for it.
    int pauseMs = 0;
    bool fromStranger = false;
};

void PrintTo(const CSimulatorFault& row, std::ostream* out)
{
    *out << row.name;
}

// The delay and the repeat interval are chosen so that no answer leaves the gateway within
// milliseconds of a frame the program sends after a timeout; only then does the gateway's
// order of events say which answers a command can have seen.
const CSimulatorFault kSimulatorFaults[] = {
    {"ThirtyPercentOfRequestsLost", {"--drop", "30", "--seed", "7"}, 5, Expect::SomeConfirmed},
    {"RepliesDelayedPastTheTimeout", {"--delay", "635"}, 2, Expect::Either, 700},
    {"DuplicatedRepliesWithLoss",
     {"--drop", "30", "--seed", "11", "--duplicate", "55"},
     5,
     Expect::SomeConfirmed,
     100},
    {"RepliesFromAForeignAddress", {}, 1, Expect::AllFailed, 0, true},
    {"RepliesFromTheGatewaysAddressButAnotherPort", {"--reply-port", "0"}, 2, Expect::AllConfirmed},
    {"NoRepliesToActorFrames", {"--silent-frames"}, 1, Expect::AllFailed},
};

class SimulatorFault : public GatewayFault, public ::testing::WithParamInterface<CSimulatorFault>
{
};

TEST_P(SimulatorFault, EveryCommandEndsConfirmedOrFailedAndTheWorkerGoesOnServing)
{
    const CSimulatorFault& row = GetParam();
    const CGatewayHost host = CGatewayHost::Pick();
    std::vector<std::string> options = row.options;
    if (row.fromStranger)
        options.insert(options.end(), {"--reply-address", host.StrangerAddress()});
    CGatewaySimulator gateway(options, host);
    ASSERT_TRUE(gateway.Start()) << gateway.Output();
    Model().m_connected = true;

    int confirmed = 0;
    for (int round = 0; round < row.rounds; ++round) {
        if (round > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(row.pauseMs));
        confirmed += TapAllAndSettle(AddActors(gateway.Address()), row.expect);
    }
    if (row.expect == Expect::SomeConfirmed) {
        EXPECT_GT(confirmed, 0);
    }
    // For the figures of docs/reliability.md (--gtest_output=xml shows them).
    RecordProperty("commands", row.rounds * kActorsPerRound);
    RecordProperty("confirmed", confirmed);
    gateway.Stop();
    ExpectConfirmedOnlyByAnAnswerWhileItWaited(SimulatorEvents(gateway.Lines()), m_outcomes);
    if (host.IsRig()) {
        EXPECT_NE(gateway.Output().find("from " + host.ProgramAddress() + ":7042: "), std::string::npos)
            << "on a network of two hosts the frames leave from port 7042\n"
            << gateway.Output();
    }
    ExpectWorkerStillServes();
}

INSTANTIATE_TEST_SUITE_P(Gateway, SimulatorFault, ::testing::ValuesIn(kSimulatorFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// A gateway that answers the handshake wrongly proves nothing: the program stays in demo mode,
// stores nothing, and taps there still settle.
TEST_F(GatewayFault, AWrongHandshakeAnswerLeavesDemoModeWhereTapsStillSettle)
{
    CGatewaySimulator gateway({"--wrong-answer"});
    ASSERT_TRUE(gateway.Start()) << gateway.Output();
    Model().m_systemList = QStringLiteral("FS20/");
    EXPECT_FALSE(Handshake(Model(), gateway.AddressText()));
    EXPECT_FALSE(Model().m_connected.load());
    EXPECT_EQ(Model().m_systemList, QStringLiteral("FS20/"));
    EXPECT_TRUE(Model().m_gatewayAddress.isEmpty());

    TapAllAndSettle(AddActors(gateway.Address(), 3), Expect::AllFailed);
    ExpectWorkerStillServes();
}

struct CDatagramCase
{
    const char* name;
    CFakeGateway::CScript script;
    Expect expect;
};

void PrintTo(const CDatagramCase& row, std::ostream* out)
{
    *out << row.name;
}

using From = CFakeGateway::From;

const CDatagramCase kDatagramCases[] = {
    {"AnEmptyDatagramIsNoReply", {0, {{From::Gateway, 0}}}, Expect::AllFailed},
    {"AnEmptyDatagramDoesNotHideTheReplyBehindIt",
     {0, {{From::Gateway, 0}, {From::Gateway, 1}}},
     Expect::AllConfirmed},
    {"A1024ByteReplyCounts", {0, {{From::Gateway, 1024}}}, Expect::AllConfirmed},
    {"A65000ByteReplyCounts", {0, {{From::Gateway, 65000}}}, Expect::AllConfirmed},
    {"A65000ByteDatagramFromAForeignAddressIsNoReply",
     {0, {{From::ForeignAddress, 65000}}},
     Expect::AllFailed},
    {"AReplyFromAnotherPortOfTheGatewaysAddressCounts",
     {0, {{From::GatewayOtherPort, 18}}},
     Expect::AllConfirmed},
    // The repeats of one frame's reply may answer the next commands while they wait.
    {"TenThousandUnsolicitedDatagramsBeforeTheReply",
     {10000, {{From::Gateway, 18}}, 5},
     Expect::AllConfirmed},
    {"TenThousandUnsolicitedDatagramsAndNoReply", {10000, {}}, Expect::AllFailed},
};

class DatagramFault : public GatewayFault, public ::testing::WithParamInterface<CDatagramCase>
{
};

TEST_P(DatagramFault, EveryCommandEndsAsTheDatagramsSayAndTheWorkerGoesOnServing)
{
    CFakeGateway gateway(GetParam().script);
    ASSERT_TRUE(gateway.Start());
    Model().m_connected = true;
    RecordProperty("confirmed", TapAllAndSettle(AddActors(gateway.Address(), 3), GetParam().expect));
    gateway.Finish();
    EXPECT_GE(gateway.FramesServed(), 1);
    ExpectConfirmedOnlyByAnAnswerWhileItWaited(FakeGatewayEvents(gateway), m_outcomes);
    ExpectWorkerStillServes();
}

INSTANTIATE_TEST_SUITE_P(Gateway, DatagramFault, ::testing::ValuesIn(kDatagramCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
