#include "model/SendAgain.h"
#include "model/HouseModel.h"

#include <gtest/gtest.h>

namespace {

// A room of actors with distinct radio addresses; what was last commanded is recorded in the
// model's store, as the worker does after a confirmed command.
class SendAgainTest : public ::testing::Test
{
protected:
    std::shared_ptr<CActor> Add(ActorKind kind, std::optional<int> remembered = std::nullopt)
    {
        const std::shared_ptr<CActor> actor = m_model.AppendActor(m_room, 0, 0);
        actor->m_kind = kind;
        actor->m_ip = QStringLiteral("127.0.0.1");
        actor->SetFrameField(kFrameAddress, uint16_t(++m_address));
        if (remembered)
            m_model.m_actorStates.RecordCommand(KeyOf(*actor), *remembered, 1000);
        return actor;
    }

    // What the worker would take off the ring, in order: (actor, value).
    std::vector<std::pair<CActor*, int>> Drain()
    {
        std::vector<std::pair<CActor*, int>> sent;
        while (const std::shared_ptr<CActor> actor = m_model.m_queue.Pop()) {
            sent.emplace_back(actor.get(), actor->m_requestedValue.load());
            actor->m_state = ActorState::Confirmed; // the worker's outcome
        }
        return sent;
    }

    CHouseModel m_model;
    CRoom m_room;
    int m_address = 0;
};

TEST_F(SendAgainTest, ChoicesOfASwitchAndADimmer)
{
    const auto sw = Add(ActorKind::Switch, kSwitchOn);
    const auto dimmerAtSeven = Add(ActorKind::Dimmer, 7);
    const auto dimmerFull = Add(ActorKind::Dimmer, kDimmerMaxLevel);
    const auto dimmerNever = Add(ActorKind::Dimmer);

    auto values = [this](const CActor& actor) {
        std::vector<int> out;
        for (const CSendChoice& choice : SendChoices(m_model, actor))
            out.push_back(choice.value);
        return out;
    };
    EXPECT_EQ(values(*sw), (std::vector<int>{kSwitchOn, kSwitchOff}));
    EXPECT_EQ(values(*dimmerAtSeven), (std::vector<int>{kDimmerMaxLevel, kSwitchOff, 7}));
    EXPECT_EQ(SendChoices(m_model, *dimmerAtSeven)[2].text, QStringLiteral("Stufe 7"));
    // The top level is "Ein" already, and a dimmer never commanded has no level of its own.
    EXPECT_EQ(values(*dimmerFull), (std::vector<int>{kDimmerMaxLevel, kSwitchOff}));
    EXPECT_EQ(values(*dimmerNever), (std::vector<int>{kDimmerMaxLevel, kSwitchOff}));
}

TEST_F(SendAgainTest, SendAgainSendsWhateverThePictureShowsButNotTwice)
{
    const auto sw = Add(ActorKind::Switch);
    // Shown off, and "Aus" still goes out: the lamp may have been switched on at the wall.
    ASSERT_EQ(sw->m_confirmedValue.load(), kSwitchOff);
    EXPECT_TRUE(SendAgain(m_model, sw, kSwitchOff));
    EXPECT_EQ(sw->m_state.load(), ActorState::Sending);
    // Refused while under way, as a tap is; the value queued stays.
    EXPECT_FALSE(SendAgain(m_model, sw, kSwitchOn));
    EXPECT_EQ(Drain(), (std::vector<std::pair<CActor*, int>>{{sw.get(), kSwitchOff}}));
}

TEST_F(SendAgainTest, RoomSyncSendsEachRememberedStateInRoomOrder)
{
    const auto on = Add(ActorKind::Switch, kSwitchOn);
    const auto never = Add(ActorKind::Switch);
    const auto dimmer = Add(ActorKind::Dimmer, 9);
    const auto busy = Add(ActorKind::Switch, kSwitchOff);
    const auto off = Add(ActorKind::Switch, kSwitchOff);
    ASSERT_TRUE(m_model.QueueActor(busy, kSwitchOn)); // a tap under way keeps its command
    Drain();
    busy->m_state = ActorState::Sending;

    CRoomSync sync(m_model);
    EXPECT_EQ(sync.Start(m_room), 4);
    EXPECT_EQ(sync.WaitingCount(), 0);
    EXPECT_EQ(Drain(), (std::vector<std::pair<CActor*, int>>{
                           {on.get(), kSwitchOn}, {dimmer.get(), 9}, {off.get(), kSwitchOff}}));
    EXPECT_EQ(never->m_state.load(), ActorState::Initial);
}

TEST_F(SendAgainTest, RoomSyncFeedsARoomLargerThanTheRingAsActorsEnd)
{
    std::vector<std::shared_ptr<CActor>> actors;
    for (int i = 0; i < 14; ++i)
        actors.push_back(Add(ActorKind::Switch, i % 2 ? kSwitchOn : kSwitchOff));
    CRoomSync sync(m_model);
    EXPECT_EQ(sync.Start(m_room), 14);
    EXPECT_EQ(sync.WaitingCount(), 14 - (SendQueue::kSlots - 1));
    // One deleted before its turn is passed over.
    m_model.RemoveActor(m_room, actors[12]);
    std::vector<std::pair<CActor*, int>> sent = Drain();
    sync.Feed();
    EXPECT_EQ(sync.WaitingCount(), 0);
    for (const auto& next : Drain())
        sent.push_back(next);
    ASSERT_EQ(sent.size(), 13u);
    for (size_t i = 0; i < sent.size(); ++i) {
        const size_t index = i < 12 ? i : 13;
        EXPECT_EQ(sent[i].first, actors[index].get()) << i;
        EXPECT_EQ(sent[i].second, index % 2 ? kSwitchOn : kSwitchOff) << i;
    }
}

} // namespace
