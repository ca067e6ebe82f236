#include "model/HouseModel.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// What the worker is offered of a project after the designer reshaped it: only live actors
// that have an address, in room and list order, and a delete marks what it took away.
struct Reshape
{
    const char* name;
    std::function<void(CHouseModel&)> change;
    std::vector<int> offered; // the actors' x, in the order the worker gets them
};

class HouseModelTest : public ::testing::TestWithParam<Reshape>
{
protected:
    // Two rooms: actors 1 and 2 (and one without an address) in the first, 3 in the second.
    void SetUp() override
    {
        for (int room = 0; room < 2; ++room)
            m_model.AppendRoom(std::make_shared<CRoom>());
        for (int x : {1, 2, 0, 3}) {
            auto actor = m_model.AppendActor(m_model.Room(x == 3 ? 1 : 0), x, 0);
            actor->m_ip = x == 0 ? QStringLiteral("  ") : QStringLiteral("192.0.2.1");
        }
    }

    std::vector<int> Offered() const
    {
        std::vector<int> xs;
        for (const auto& actor : m_model.ActorsWithAddress())
            xs.push_back(actor->m_x);
        return xs;
    }

    CHouseModel m_model;
};

TEST_P(HouseModelTest, TheWorkerIsOfferedTheLiveActorsWithAnAddress)
{
    GetParam().change(m_model);
    EXPECT_EQ(Offered(), GetParam().offered);
}

std::shared_ptr<CActor> ActorAt(CHouseModel& model, int room, int index)
{
    return model.Room(room).Actors()[size_t(index)];
}

INSTANTIATE_TEST_SUITE_P(
    Reshapes, HouseModelTest,
    ::testing::Values(
        Reshape{"Loaded", [](CHouseModel&) {}, {1, 2, 3}},
        Reshape{"ActorRemoved",
                [](CHouseModel& m) {
                    auto actor = ActorAt(m, 0, 0);
                    m.RemoveActor(m.Room(0), actor);
                    EXPECT_TRUE(actor->m_deleted.load());
                },
                {2, 3}},
        Reshape{"ActorRemovedAndPutBack",
                [](CHouseModel& m) {
                    auto actor = ActorAt(m, 0, 0);
                    m.RemoveActor(m.Room(0), actor);
                    m.InsertActor(m.Room(0), 0, actor);
                },
                {1, 2, 3}},
        Reshape{"ActorMovedToTheEndOfAnotherRoom",
                [](CHouseModel& m) { m.MoveActor(m.Room(0), ActorAt(m, 0, 0), m.Room(1)); },
                {2, 3, 1}},
        Reshape{"RoomRemoved",
                [](CHouseModel& m) {
                    auto room = m.RemoveRoom(0);
                    for (const auto& actor : room->Actors())
                        EXPECT_TRUE(actor->m_deleted.load());
                },
                {3}},
        Reshape{"RoomRemovedAndPutBack", [](CHouseModel& m) { m.InsertRoom(0, m.RemoveRoom(0)); }, {1, 2, 3}},
        Reshape{"ProjectReplaced",
                [](CHouseModel& m) {
                    std::vector<std::shared_ptr<CRoom>> rooms{std::make_shared<CRoom>()};
                    m.ReplaceRooms(rooms);
                    m.AppendActor(m.Room(0), 9, 0)->m_ip = QStringLiteral("192.0.2.2");
                },
                {9}}),
    [](const ::testing::TestParamInfo<Reshape>& info) { return std::string(info.param.name); });

} // namespace
