#include "gateway/Exchange.h"
#include "project/ActorStateFile.h"
#include "tests/gateway/GatewayFixture.h"

#include <vector>

namespace {

// What one exchange of the table does: a tap answered, a tap not answered (demo mode: no
// gateway is reached, the value is rolled back), or a status query answered.
enum class Step
{
    AnsweredTap,
    UnansweredTap,
    AnsweredStatus,
};

struct OutcomeCase
{
    const char* name;
    std::vector<Step> steps;
    // The state file's line for the actor after the steps, without the gateway, and "commanded"
    // or "never" for the command's time; empty when the file must not name the actor at all.
    const char* line;
};

class RememberedStateTest : public GatewayFixture, public ::testing::WithParamInterface<OutcomeCase>
{
};

TEST_P(RememberedStateTest, EachOutcomeLeavesTheStateFileItsLine)
{
    CGatewaySimulator gateway;
    ASSERT_TRUE(gateway.Start());
    const std::shared_ptr<CActor> actor = AddActor(gateway.AddressText());
    for (Step step : GetParam().steps) {
        Model().m_connected = step != Step::UnansweredTap;
        if (step == Step::AnsweredStatus) {
            // True only when the reply moved the actor's state; it is heard of either way.
            Exchange(Model(), actor, true);
        } else {
            ASSERT_TRUE(Tap(actor));
            ASSERT_TRUE(Exchange(Model(), nullptr, false));
        }
    }
    const QByteArray file = FormatActorStates(Model().m_actorStates.Entries());
    const QList<QByteArray> lines = file.split('\n');
    const QByteArray expected(GetParam().line);
    if (expected.isEmpty()) {
        EXPECT_EQ(file, "QuorvelMobile actor states 1\nend 0\n");
        return;
    }
    ASSERT_EQ(lines.size(), 4) << file.constData();
    const QList<QByteArray> fields = lines[1].split(' ');
    ASSERT_EQ(fields.size(), 9);
    EXPECT_EQ(fields[0], gateway.AddressText().toUtf8());
    EXPECT_EQ(fields.mid(1, 6).join(' ') + (fields[7] == "0" ? " never" : " commanded"), expected);
    EXPECT_GE(fields[8].toLongLong(), fields[7].toLongLong());
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, RememberedStateTest,
    ::testing::Values(OutcomeCase{"Confirmed", {Step::AnsweredTap}, "2 1 2 3 255 confirmed commanded"},
                      OutcomeCase{"ConfirmedTwice",
                                  {Step::AnsweredTap, Step::AnsweredTap},
                                  "2 1 2 3 0 confirmed commanded"},
                      OutcomeCase{"Failed", {Step::UnansweredTap}, ""},
                      OutcomeCase{"RolledBackAfterConfirmed",
                                  {Step::AnsweredTap, Step::UnansweredTap},
                                  "2 1 2 3 255 confirmed commanded"},
                      OutcomeCase{"StatusOnly", {Step::AnsweredStatus}, "2 1 2 3 0 reachable never"},
                      OutcomeCase{"StatusAfterCommand",
                                  {Step::AnsweredTap, Step::AnsweredStatus},
                                  "2 1 2 3 255 confirmed commanded"},
                      OutcomeCase{"CommandAfterStatus",
                                  {Step::AnsweredStatus, Step::AnsweredTap},
                                  "2 1 2 3 255 confirmed commanded"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RememberedStateTest, AnAssumedActorIsReachableAfterAStatusReplyAndKeepsItsValue)
{
    CGatewaySimulator gateway;
    ASSERT_TRUE(gateway.Start());
    Model().m_connected = true;
    const std::shared_ptr<CActor> actor = AddActor(gateway.AddressText());
    Model().m_actorStates.RecordCommand(KeyOf(*actor), kSwitchOn, 1000);
    ApplyRememberedState(Model().m_actorStates, *actor);
    ASSERT_EQ(actor->m_state.load(), ActorState::Assumed);

    ASSERT_TRUE(Exchange(Model(), actor, true));
    EXPECT_EQ(actor->m_state.load(), ActorState::Reachable);
    EXPECT_EQ(actor->m_confirmedValue.load(), kSwitchOn);
    const CRememberedState entry = *Model().m_actorStates.Find(KeyOf(*actor));
    EXPECT_EQ(entry.value, kSwitchOn);
    EXPECT_EQ(entry.commandedAt, 1000);
}

} // namespace
