/*
 * Exercises the ring of actors waiting to be sent, first by itself and then through the model's
 * QueueActor, which records the requested value, adds the actor to the ring and sets the send
 * event. Push and QueueActor answer false when they refuse, and Pop answers null when nothing
 * waits. A refused request must leave the actor untouched.
 */
#include "model/HouseModel.h"

#include <gtest/gtest.h>

namespace {

class SendQueueTest : public ::testing::Test
{
protected:
    CHouseModel m_model;
};

TEST_F(SendQueueTest, AFreshModelHasTheDefaults)
{
    EXPECT_EQ(m_model.RoomCount(), 0);
    EXPECT_EQ(m_model.CurrentRoom(), nullptr);
    EXPECT_EQ(m_model.m_sendTimeout.load(), 2000);
    EXPECT_EQ(m_model.m_sendAttempts.load(), 2);
    EXPECT_FALSE(m_model.IsEditMode());
}

TEST_F(SendQueueTest, AnEmptyRingPopsNothingAndKeepsItsIndices)
{
    SendQueue queue;
    EXPECT_EQ(queue.Pop(), nullptr);
    // An empty Pop must not advance the read index, or it would run ahead of the write index.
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
    for (int i = 0; i < 9; ++i)
        ASSERT_TRUE(m_model.QueueActor(std::make_shared<CActor>(i, 0), 255));
    auto tenth = std::make_shared<CActor>(0, 0);
    tenth->m_state = ActorState::Confirmed;
    tenth->m_confirmedValue = 255;
    tenth->m_requestedValue = 255;
    // Room is the sole reason for this refusal, as a Confirmed actor is not being sent.
    EXPECT_FALSE(m_model.QueueActor(tenth, 0));
    EXPECT_EQ(tenth->m_state.load(), ActorState::Confirmed);
    EXPECT_EQ(tenth->m_requestedValue.load(), 255);
}

TEST_F(SendQueueTest, AnActorBeingSentIsNotQueuedAgain)
{
    auto actor = std::make_shared<CActor>(0, 0);
    ASSERT_TRUE(m_model.QueueActor(actor, 255));
    EXPECT_TRUE(m_model.m_sendEvent.IsSet());
    EXPECT_FALSE(m_model.QueueActor(actor, 0));
    EXPECT_EQ(actor->m_requestedValue.load(), 255);
    // One entry and then null shows that the refused second request added nothing.
    EXPECT_EQ(m_model.m_queue.Pop(), actor);
    EXPECT_EQ(m_model.m_queue.Pop(), nullptr);
}

} // namespace
