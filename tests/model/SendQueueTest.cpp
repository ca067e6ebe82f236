#include "model/HouseModel.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

class SendQueueTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetHouseModel(); }
};

TEST_F(SendQueueTest, AFreshModelHasTheDefaults)
{
    CHouseModel& model = CHouseModel::Instance();
    EXPECT_EQ(model.RoomCount(), 0);
    EXPECT_EQ(model.CurrentRoom(), nullptr);
    EXPECT_EQ(model.m_sendTimeout.load(), 2000);
    EXPECT_EQ(model.m_sendAttempts.load(), 2);
    EXPECT_FALSE(model.IsEditMode());
    EXPECT_FALSE(model.IsEdited());
}

TEST_F(SendQueueTest, EditModeOnceOnLeavesTheProjectEdited)
{
    CHouseModel& model = CHouseModel::Instance();
    model.SetEditMode(true);
    model.SetEditMode(false);
    EXPECT_FALSE(model.IsEditMode());
    EXPECT_TRUE(model.IsEdited());
}

TEST_F(SendQueueTest, AnEmptyRingPopsNothingAndKeepsItsIndices)
{
    SendQueue queue;
    EXPECT_EQ(queue.Pop(), nullptr);
    EXPECT_EQ(queue.m_read.load(), 0);
    EXPECT_EQ(queue.m_write.load(), 0);
}

TEST_F(SendQueueTest, TheRingHoldsNineAndRefusesATenth)
{
    SendQueue queue;
    std::vector<std::shared_ptr<CActor>> actors;
    for (int i = 0; i < 10; ++i)
        actors.push_back(std::make_shared<CActor>(i, 0));
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(queue.Push(actors[i])) << i;
    EXPECT_FALSE(queue.Push(actors[9]));
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(queue.Pop(), actors[i]) << i;
    EXPECT_EQ(queue.Pop(), nullptr);
}

TEST_F(SendQueueTest, AFullRingLeavesATappedActorAsItWas)
{
    CHouseModel& model = CHouseModel::Instance();
    for (int i = 0; i < 9; ++i)
        ASSERT_TRUE(model.QueueActor(std::make_shared<CActor>(i, 0), 255));
    auto tenth = std::make_shared<CActor>(0, 0);
    tenth->m_state = ActorState::Confirmed;
    tenth->m_confirmedValue = 255;
    tenth->m_requestedValue = 255;
    EXPECT_FALSE(model.QueueActor(tenth, 0));
    EXPECT_EQ(tenth->m_state.load(), ActorState::Confirmed);
    EXPECT_EQ(tenth->m_requestedValue.load(), 255);
}

TEST_F(SendQueueTest, AnActorBeingSentIsNotQueuedAgain)
{
    CHouseModel& model = CHouseModel::Instance();
    auto actor = std::make_shared<CActor>(0, 0);
    ASSERT_TRUE(model.QueueActor(actor, 255));
    EXPECT_TRUE(model.m_sendEvent.IsSet());
    EXPECT_FALSE(model.QueueActor(actor, 0));
    EXPECT_EQ(actor->m_requestedValue.load(), 255);
    EXPECT_EQ(model.m_queue.Pop(), actor);
    EXPECT_EQ(model.m_queue.Pop(), nullptr);
}

} // namespace
