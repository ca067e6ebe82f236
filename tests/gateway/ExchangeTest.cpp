#include "gateway/Exchange.h"
#include "gateway/ActorSocket.h"
#include "tests/gateway/GatewayFixture.h"

namespace {

class ExchangeTest : public GatewayFixture
{
protected:
    // Starts a simulator and makes the model believe a handshake with it succeeded.
    void Connect(CGatewaySimulator& gateway)
    {
        ASSERT_TRUE(gateway.Start());
        // Without this flag the model is in demo mode and its exchanges send nothing, so a test
        // that expects frames has to come through here.
        Model().m_connected = true;
    }
};

TEST_F(ExchangeTest, AnAnsweredCommandIsConfirmedWithTheRequestedValue)
{
    CGatewaySimulator gateway;
    Connect(gateway);
    std::shared_ptr<CActor> actor = AddActor(gateway.AddressText());
    ASSERT_TRUE(Tap(actor));
    EXPECT_TRUE(Exchange(Model(), nullptr, false));
    EXPECT_EQ(actor->m_state.load(), ActorState::Confirmed);
    EXPECT_EQ(actor->m_confirmedValue.load(), kSwitchOn);
    EXPECT_EQ(actor->m_requestedValue.load(), kSwitchOn);
    EXPECT_TRUE(Model().m_queue.IsEmpty());
    gateway.Stop();
    EXPECT_EQ(gateway.CountLines("command from"), 1);
    EXPECT_EQ(gateway.CountLines("system 2 hc 1 hc2 2 address 3 value 255 (new): answered"), 1)
        << gateway.Output();
}

TEST_F(ExchangeTest, AnUnansweredCommandFailsAndRollsTheValueBack)
{
    CGatewaySimulator gateway({"--silent"});
    Connect(gateway);
    Model().m_sendAttempts = 2;
    std::shared_ptr<CActor> actor = AddActor(gateway.AddressText());
    ASSERT_TRUE(Tap(actor));
    EXPECT_TRUE(Exchange(Model(), nullptr, false));
    EXPECT_EQ(actor->m_state.load(), ActorState::Failed);
    EXPECT_EQ(actor->m_requestedValue.load(), kSwitchOff);
    EXPECT_EQ(actor->m_confirmedValue.load(), kSwitchOff);
    gateway.Stop();
    EXPECT_EQ(gateway.CountLines("command from"), 2);
}

TEST_F(ExchangeTest, AnAnswerToTheSecondSendStillConfirms)
{
    CGatewaySimulator gateway({"--skip-first", "1"});
    Connect(gateway);
    Model().m_sendAttempts = 2;
    std::shared_ptr<CActor> actor = AddActor(gateway.AddressText());
    ASSERT_TRUE(Tap(actor));
    Exchange(Model(), nullptr, false);
    EXPECT_EQ(actor->m_state.load(), ActorState::Confirmed);
    gateway.Stop();
    EXPECT_EQ(gateway.CountLines("command from"), 2);
}

TEST_F(ExchangeTest, ADimmerLevelGoesOutAsItIs)
{
    CGatewaySimulator gateway;
    Connect(gateway);
    std::shared_ptr<CActor> dimmer = AddActor(gateway.AddressText());
    dimmer->m_kind = ActorKind::Dimmer;
    ASSERT_TRUE(Model().QueueActor(dimmer, kDimmerMaxLevel));
    Exchange(Model(), nullptr, false);
    EXPECT_EQ(dimmer->m_confirmedValue.load(), kDimmerMaxLevel);
    gateway.Stop();
    EXPECT_EQ(gateway.CountLines("value 16 (new): answered"), 1) << gateway.Output();
}

// One row of the status query table: the actor's state before, whether the simulator answers, and
// the state expected afterwards.
struct StatusCase
{
    const char* name;
    ActorState before;
    bool answered;
    ActorState after;
};

// GoogleTest finds this overload by the parameter's type and prints the row's name in failure
// messages instead of its raw bytes.
void PrintTo(const StatusCase& c, std::ostream* out)
{
    *out << c.name;
}

class StatusQueryTest : public ExchangeTest, public ::testing::WithParamInterface<StatusCase>
{
};

// An answer moves only an actor nobody commanded yet; silence on a live link takes an answered
// actor's mark back to Initial, so it says the gateway is not answering.
TEST_P(StatusQueryTest, MovesBetweenInitialAndAnsweredOnlyAsTheGatewayAnswers)
{
    const StatusCase& c = GetParam();
    CGatewaySimulator gateway(c.answered ? std::vector<std::string>{} : std::vector<std::string>{"--silent"});
    Connect(gateway);
    std::shared_ptr<CActor> actor = AddActor(gateway.AddressText());
    actor->m_state = c.before;
    actor->m_confirmedValue = 255;
    actor->m_requestedValue = 255;
    EXPECT_EQ(Exchange(Model(), actor, true), c.before != c.after);
    EXPECT_EQ(actor->m_state.load(), c.after);
    EXPECT_EQ(actor->m_confirmedValue.load(), 255);
    EXPECT_EQ(actor->m_requestedValue.load(), 255);
    gateway.Stop();
    EXPECT_EQ(gateway.CountLines("status query from"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    States, StatusQueryTest,
    ::testing::Values(StatusCase{"InitialAnswered", ActorState::Initial, true, ActorState::Reachable},
                      StatusCase{"InitialSilent", ActorState::Initial, false, ActorState::Initial},
                      StatusCase{"ReachableAnswered", ActorState::Reachable, true, ActorState::Reachable},
                      StatusCase{"ReachableSilent", ActorState::Reachable, false, ActorState::Initial},
                      StatusCase{"ConfirmedAnswered", ActorState::Confirmed, true, ActorState::Confirmed},
                      StatusCase{"ConfirmedSilent", ActorState::Confirmed, false, ActorState::Initial},
                      StatusCase{"FailedAnswered", ActorState::Failed, true, ActorState::Failed},
                      StatusCase{"FailedSilent", ActorState::Failed, false, ActorState::Failed}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExchangeTest, AQueuedActorIsServedInPlaceOfThePolledOne)
{
    CGatewaySimulator gateway;
    Connect(gateway);
    std::shared_ptr<CActor> polled = AddActor(gateway.AddressText(), 1);
    std::shared_ptr<CActor> queued = AddActor(gateway.AddressText(), 2);
    ASSERT_TRUE(Tap(queued));
    CActorSocket socket;
    // Called below the model's own Exchange to see the exact result: a status query for one actor
    // was asked for, yet the waiting command of the other was served.
    EXPECT_EQ(ExchangeActor(Model(), socket, polled, true), ExchangeResult::CommandServed);
    EXPECT_EQ(queued->m_state.load(), ActorState::Confirmed);
    EXPECT_EQ(polled->m_state.load(), ActorState::Initial);
    gateway.Stop();
    EXPECT_EQ(gateway.CountLines("command from"), 1);
    EXPECT_EQ(gateway.CountLines("address 2 value 255"), 1);
    // The poll is not made up for within the same exchange; the polled actor stays Initial until a
    // later one.
    EXPECT_EQ(gateway.CountLines("status query"), 0);
}

TEST_F(ExchangeTest, InDemoModeACommandSendsNothingAndFailsAfterItsAttempts)
{
    CGatewaySimulator gateway;
    ASSERT_TRUE(gateway.Start());
    Model().m_sendAttempts = 2;
    std::shared_ptr<CActor> actor = AddActor(gateway.AddressText());
    ASSERT_TRUE(Tap(actor));
    EXPECT_TRUE(Exchange(Model(), nullptr, false));
    EXPECT_EQ(actor->m_state.load(), ActorState::Failed);
    EXPECT_EQ(actor->m_requestedValue.load(), kSwitchOff);
    EXPECT_FALSE(Exchange(Model(), actor, true));
    EXPECT_EQ(actor->m_state.load(), ActorState::Failed);
    // Nothing was asked, so silence says nothing about an answered actor either.
    actor->m_state = ActorState::Reachable;
    EXPECT_FALSE(Exchange(Model(), actor, true));
    EXPECT_EQ(actor->m_state.load(), ActorState::Reachable);
    gateway.Stop();
    EXPECT_EQ(gateway.CountLines(" from "), 0) << gateway.Output();
}

TEST_F(ExchangeTest, WithNothingQueuedACommandExchangeReturnsAtOnceAndSendsNothing)
{
    CGatewaySimulator gateway;
    Connect(gateway);
    std::shared_ptr<CActor> actor = AddActor(gateway.AddressText());
    // A wait would show as a test that takes a minute; the exchange must not even begin.
    Model().m_sendTimeout = 60000;
    EXPECT_FALSE(Exchange(Model(), nullptr, false));
    EXPECT_FALSE(Exchange(Model(), actor, false));
    EXPECT_FALSE(Exchange(Model(), nullptr, true));
    EXPECT_EQ(actor->m_state.load(), ActorState::Initial);
    gateway.Stop();
    EXPECT_EQ(gateway.CountLines(" from "), 0);
}

TEST_F(ExchangeTest, AnAnswerFromAnotherAddressIsNoAnswer)
{
    const CGatewayHost host = CGatewayHost::Pick();
    CGatewaySimulator gateway({"--reply-address", host.StrangerAddress()}, host);
    Connect(gateway);
    std::shared_ptr<CActor> actor = AddActor(gateway.AddressText());
    ASSERT_TRUE(Tap(actor));
    Exchange(Model(), nullptr, false);
    EXPECT_EQ(actor->m_state.load(), ActorState::Failed);
    gateway.Stop();
    EXPECT_EQ(gateway.CountLines(": answered"), 1);
}

TEST_F(ExchangeTest, BlanksAroundAnActorsAddressAreIgnored)
{
    CGatewaySimulator gateway;
    Connect(gateway);
    std::shared_ptr<CActor> actor =
        AddActor(QStringLiteral("  ") + gateway.AddressText() + QStringLiteral("\t"));
    ASSERT_TRUE(Tap(actor));
    Exchange(Model(), nullptr, false);
    EXPECT_EQ(actor->m_state.load(), ActorState::Confirmed);
}

TEST_F(ExchangeTest, AnAddressThatDoesNotParseSendsNothingAndFails)
{
    CGatewaySimulator gateway;
    Connect(gateway);
    for (const QString& ip : {QStringLiteral("gateway"), gateway.AddressText() + QStringLiteral(".1")}) {
        std::shared_ptr<CActor> actor = AddActor(ip);
        ASSERT_TRUE(Tap(actor));
        Exchange(Model(), nullptr, false);
        EXPECT_EQ(actor->m_state.load(), ActorState::Failed) << ip.toStdString();
        EXPECT_EQ(actor->m_requestedValue.load(), kSwitchOff);
        EXPECT_FALSE(Exchange(Model(), actor, true));
        EXPECT_EQ(actor->m_state.load(), ActorState::Failed);
    }
    gateway.Stop();
    EXPECT_EQ(gateway.CountLines(" from "), 0);
}

TEST_F(ExchangeTest, ADeletedActorIsNeverSentNeitherQueuedNorPolled)
{
    CGatewaySimulator gateway;
    Connect(gateway);
    std::shared_ptr<CActor> deleted = AddActor(gateway.AddressText(), 1);
    std::shared_ptr<CActor> next = AddActor(gateway.AddressText(), 2);
    ASSERT_TRUE(Tap(deleted));
    ASSERT_TRUE(Tap(next));
    DeleteActor(deleted);
    // The deleted actor is dropped from the queue and the one behind it is served instead.
    EXPECT_TRUE(Exchange(Model(), nullptr, false));
    EXPECT_EQ(next->m_state.load(), ActorState::Confirmed);
    EXPECT_FALSE(Exchange(Model(), deleted, true));
    EXPECT_EQ(deleted->m_state.load(), ActorState::Sending);
    gateway.Stop();
    EXPECT_EQ(gateway.CountLines("address 1"), 0);
    EXPECT_EQ(gateway.CountLines(" from "), 1);
}

} // namespace
