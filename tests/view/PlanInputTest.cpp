#include "tests/view/ViewTestSupport.h"

#include "res/ResourceIds.h"
#include "view/DesignerCommands.h"
#include "view/DimmerButton.h"
#include "view/DimmerControls.h"
#include "view/DimmerSlider.h"
#include "view/HitTest.h"
#include "view/TapHoldRecognizer.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// Width of the plan in pixels. The corner tests count back from it, and the drag tests rely on a
// plan of 240 x 320.
constexpr int kWidth = 240;

class PlanInput : public ::testing::Test
{
protected:
    // Model() already works here because m_fixture is declared before m_rooms, and m_room can
    // refer to the first room because m_rooms comes before it.
    PlanInput() : m_rooms(MakeRooms(Model(), {QStringLiteral("Küche")})), m_room(*m_rooms.front()) {}

    CPlanView& View() { return m_fixture.m_view; }
    CDimmerControls& Controls() { return View().DimmerControls(); }
    void Tap(QPoint point, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(&View(), button, {}, point);
    }
    std::shared_ptr<CActor> Actor(int x, int y, ActorKind kind = ActorKind::Switch)
    {
        auto actor = Model().AppendActor(m_room, x, y);
        actor->m_kind = kind;
        return actor;
    }
    CHouseModel& Model() { return m_fixture.m_model; }

    CViewFixture m_fixture;
    CFakePrompts m_prompts;
    std::vector<std::shared_ptr<CRoom>> m_rooms;
    // Refers to the room made in the constructor. A test that replaces m_rooms has to go through
    // m_rooms from then on.
    CRoom& m_room;
};

struct CCornerCase
{
    const char* name;
    QPoint point;
    bool opens;
};

class PlanRoomMenuCorner : public PlanInput, public ::testing::WithParamInterface<CCornerCase>
{
};

TEST_P(PlanRoomMenuCorner, OpensTheRoomMenuOnlyInsideTheSixteenPixelCorner)
{
    Tap(GetParam().point);
    EXPECT_EQ(m_prompts.m_menus.size(), GetParam().opens ? 1u : 0u);
}

// The corner covers x from 224 to 239 and y from 0 to 15, so each pair of cases has one point on
// the limit and one a single pixel beyond it.
INSTANTIATE_TEST_SUITE_P(Points, PlanRoomMenuCorner,
                         ::testing::Values(CCornerCase{"LeftEdge", {kWidth - 16, 0}, true},
                                           CCornerCase{"OneLeftOfTheEdge", {kWidth - 17, 0}, false},
                                           CCornerCase{"BottomRow", {kWidth - 1, 15}, true},
                                           CCornerCase{"OneBelowTheBottomRow", {kWidth - 1, 16}, false}),
                         [](const ::testing::TestParamInfo<CCornerCase>& info) { return info.param.name; });

struct CHitCase
{
    const char* name;
    QPoint offset; // from the actor's corner
    bool hits;
};

class PlanHitTest : public ::testing::TestWithParam<CHitCase>
{
};

// Both edges count: an actor at x 50 is hit from 50 up to and including 82, which makes 33 columns
// for a box 32 wide.
TEST_P(PlanHitTest, IncludesBothEdgesOfThePicture)
{
    CRoom room({std::make_shared<CActor>(50, 60)});
    EXPECT_EQ(HitTest(room, QPoint(50, 60) + GetParam().offset) != nullptr, GetParam().hits);
}

INSTANTIATE_TEST_SUITE_P(Points, PlanHitTest,
                         ::testing::Values(CHitCase{"TopLeftCorner", {0, 0}, true},
                                           CHitCase{"BottomRightEdges", {32, 32}, true},
                                           CHitCase{"BeyondTheRightEdge", {33, 0}, false},
                                           CHitCase{"BeyondTheBottomEdge", {0, 33}, false},
                                           CHitCase{"LeftOfThePicture", {-1, 10}, false},
                                           CHitCase{"AboveThePicture", {10, -1}, false}),
                         [](const ::testing::TestParamInfo<CHitCase>& info) { return info.param.name; });

// The boxes reach from 10 to 42 and from 20 to 52 in both directions. (30, 30) lies in both and
// goes to the first in the room's list; (50, 50) lies in the second alone.
TEST(PlanHitTestOrder, TheEarlierOfOverlappingActorsWins)
{
    auto first = std::make_shared<CActor>(10, 10);
    auto second = std::make_shared<CActor>(20, 20);
    CRoom room({first, second});
    EXPECT_EQ(HitTest(room, QPoint(30, 30)), first);
    EXPECT_EQ(HitTest(room, QPoint(50, 50)), second);
    EXPECT_EQ(HitTest(room, QPoint(5, 5)), nullptr);
}

struct CSwitchCase
{
    const char* name;
    int confirmed;
    int requested;
};

class PlanSwitchTap : public PlanInput, public ::testing::WithParamInterface<CSwitchCase>
{
};

TEST_P(PlanSwitchTap, QueuesTheOppositeValueAndMarksItSending)
{
    auto actor = Actor(100, 100);
    actor->m_confirmedValue = GetParam().confirmed;
    actor->m_state = ActorState::Confirmed;
    Tap({110, 110});
    EXPECT_EQ(actor->m_requestedValue.load(), GetParam().requested);
    EXPECT_EQ(actor->m_state.load(), ActorState::Sending);
    EXPECT_TRUE(Model().m_sendEvent.IsSet());
    EXPECT_EQ(Model().m_queue.Pop(), actor);
    EXPECT_TRUE(Model().m_queue.IsEmpty());
    EXPECT_EQ(View().Designer().SelectedActor(), actor);
}

INSTANTIATE_TEST_SUITE_P(Values, PlanSwitchTap,
                         ::testing::Values(CSwitchCase{"OffTurnsOn", 0, 255},
                                           CSwitchCase{"OnTurnsOff", 255, 0}),
                         [](const ::testing::TestParamInfo<CSwitchCase>& info) { return info.param.name; });

TEST_F(PlanInput, ATapOnASwitchStillBeingSentQueuesNothing)
{
    auto actor = Actor(100, 100);
    actor->m_requestedValue = 255;
    actor->m_state = ActorState::Sending;
    Tap({100, 100});
    EXPECT_EQ(actor->m_requestedValue.load(), 255);
    EXPECT_TRUE(Model().m_queue.IsEmpty());
}

// The first tap misses the actor's box, the second hits it in edit mode. Neither may touch the
// state, so it is still Initial at the end.
TEST_F(PlanInput, ATapOnEmptyGroundOrInEditModeQueuesNothing)
{
    auto actor = Actor(100, 100);
    Tap({10, 200});
    Model().m_editMode = true;
    Tap({100, 100});
    EXPECT_TRUE(Model().m_queue.IsEmpty());
    EXPECT_EQ(actor->m_state.load(), ActorState::Initial);
}

TEST_F(PlanInput, ATapOnADimmerTogglesItsSliderAndQueuesNothing)
{
    auto dimmer = Actor(100, 100, ActorKind::Dimmer);
    Tap({105, 105});
    CDimmerSlider* slider = Controls().Slider(*dimmer);
    ASSERT_NE(slider, nullptr);
    EXPECT_TRUE(Controls().IsOpen(*dimmer));
    EXPECT_EQ(slider->geometry(), QRect(80, 70, 20, 62));
    EXPECT_EQ(slider->value(), 0);
    EXPECT_FALSE(slider->isHidden());

    Tap({105, 105});
    EXPECT_FALSE(Controls().IsShown(*dimmer));
    EXPECT_FALSE(Controls().IsOpen(*dimmer));
    EXPECT_TRUE(Model().m_queue.IsEmpty());
}

TEST_F(PlanInput, ADimmerOfAnotherSystemShowsPlusAboveMinusLeftOfItsPicture)
{
    auto dimmer = Actor(100, 100, ActorKind::Dimmer);
    dimmer->m_useButtons = 1;
    Tap({105, 105});
    QWidget* plus = Controls().Button(*dimmer, +1);
    QWidget* minus = Controls().Button(*dimmer, -1);
    ASSERT_TRUE(plus && minus);
    EXPECT_EQ(Controls().Slider(*dimmer), nullptr);
    EXPECT_EQ(plus->geometry(), QRect(80, 100, 20, 15));
    EXPECT_EQ(minus->geometry(), QRect(80, 117, 20, 15));
    Tap({105, 105});
    EXPECT_FALSE(Controls().IsShown(*dimmer));
}

TEST_F(PlanInput, TheSliderLeavesTheNameUnderThePictureFreeAndStaysOnThePlan)
{
    auto dimmer = Actor(100, 100, ActorKind::Dimmer);
    Tap({105, 105});
    ASSERT_NE(Controls().Slider(*dimmer), nullptr);
    EXPECT_EQ(Controls().Slider(*dimmer)->geometry().bottom(), 100 + 32 - 1) << "the name starts at 132";

    auto high = Actor(150, 10, ActorKind::Dimmer);
    Tap({155, 15});
    ASSERT_NE(Controls().Slider(*high), nullptr);
    EXPECT_EQ(Controls().Slider(*high)->geometry(), QRect(130, 0, 20, 62));
}

TEST_F(PlanInput, TheSecondPressOfADoubleTapIsIgnored)
{
    auto dimmer = Actor(100, 100, ActorKind::Dimmer);
    Tap({105, 105});
    QTest::mouseDClick(&View(), Qt::LeftButton, {}, {105, 105});
    QTest::mouseRelease(&View(), Qt::LeftButton, {}, {105, 105});
    EXPECT_TRUE(Controls().IsShown(*dimmer));
}

TEST_F(PlanInput, AnEditModeDragMovesTheActorByTheGrabOffsetUntilReleaseAndStopsAtThePlansEdges)
{
    Model().m_editMode = true;
    auto actor = Actor(100, 100);
    QTest::mousePress(&View(), Qt::LeftButton, {}, {110, 105});
    QTest::mouseMove(&View(), {50, 60});
    EXPECT_EQ(QPoint(actor->m_x, actor->m_y), QPoint(40, 55));
    QTest::mouseMove(&View(), {-100, 400});
    EXPECT_EQ(QPoint(actor->m_x, actor->m_y), QPoint(0, 320 - 32)) << "the 32 x 32 box stays on the plan";
    QTest::mouseMove(&View(), {300, -50});
    EXPECT_EQ(QPoint(actor->m_x, actor->m_y), QPoint(240 - 32, 0));
    QTest::mouseRelease(&View(), Qt::LeftButton, {}, {300, -50});
    EXPECT_FALSE(View().IsDragging());
    QTest::mouseMove(&View(), {70, 70});
    EXPECT_EQ(QPoint(actor->m_x, actor->m_y), QPoint(240 - 32, 0));
}

// The left limit for this drag is the actor's own starting x of -50 instead of 0. With a grab
// offset of 10, a pointer at -80 asks for -90 and is held at -50, while a pointer at 20 gives 10,
// back on the plan.
TEST_F(PlanInput, AnActorAFilePlacesOutsideIsDraggedNoFurtherOutButMayComeBack)
{
    Model().m_editMode = true;
    auto actor = Actor(-50, 100);
    QTest::mousePress(&View(), Qt::LeftButton, {}, {-40, 105});
    QTest::mouseMove(&View(), {-80, 105});
    EXPECT_EQ(actor->m_x, -50) << "where the file put it, no further";
    QTest::mouseMove(&View(), {20, 105});
    EXPECT_EQ(actor->m_x, 10);
    QTest::mouseRelease(&View(), Qt::LeftButton, {}, {20, 105});
}

TEST_F(PlanInput, ShownControlsFollowTheirDimmerWhenItIsDragged)
{
    auto dimmer = Actor(100, 100, ActorKind::Dimmer);
    Controls().Open(dimmer);
    Model().m_editMode = true;
    QTest::mousePress(&View(), Qt::LeftButton, {}, {110, 105});
    QTest::mouseMove(&View(), {50, 60});
    QTest::mouseRelease(&View(), Qt::LeftButton, {}, {50, 60});
    QWidget* slider = Controls().Slider(*dimmer);
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->geometry(), QRect(40 - 20, 55 - 30, 20, 62));
}

TEST_F(PlanInput, ARunModeDragMovesNothing)
{
    auto actor = Actor(100, 100);
    QTest::mousePress(&View(), Qt::LeftButton, {}, {110, 105});
    QTest::mouseMove(&View(), {50, 60});
    QTest::mouseRelease(&View(), Qt::LeftButton, {}, {50, 60});
    EXPECT_EQ(QPoint(actor->m_x, actor->m_y), QPoint(100, 100));
}

TEST_F(PlanInput, AHoldInEditModeOpensTheContextMenuAndStartsNoGrab)
{
    Model().m_editMode = true;
    auto actor = Actor(100, 100);
    QTest::mousePress(&View(), Qt::RightButton, {}, {110, 105});
    QTest::mouseMove(&View(), {50, 60});
    QTest::mouseRelease(&View(), Qt::RightButton, {}, {50, 60});
    ASSERT_EQ(m_prompts.m_menus.size(), 1u);
    EXPECT_EQ(m_prompts.m_menus.front().front().command, ID_OBJ_PROPERTIES) << "the actor's menu";
    EXPECT_EQ(View().Designer().SelectedActor(), actor);
    EXPECT_EQ(QPoint(actor->m_x, actor->m_y), QPoint(100, 100));
    EXPECT_FALSE(View().IsDragging());

    // A left press held still for the hold time does the same.
    QTest::mousePress(&View(), Qt::LeftButton, {}, {110, 105});
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_prompts.m_menus.size() == 2; }, 3000));
    QTest::mouseMove(&View(), {50, 60});
    QTest::mouseRelease(&View(), Qt::LeftButton, {}, {50, 60});
    EXPECT_EQ(QPoint(actor->m_x, actor->m_y), QPoint(100, 100));
}

std::vector<int> Commands(const std::vector<CSeenMenuItem>& items)
{
    std::vector<int> commands;
    for (const CSeenMenuItem& item : items)
        commands.push_back(item.command);
    return commands;
}

TEST_F(PlanInput, AHoldInRunModeOffersTheStatesAndSendsOnlyTheOneChosen)
{
    auto lamp = Actor(100, 100);
    auto dimmer = Actor(30, 30, ActorKind::Dimmer);
    lamp->m_ip = dimmer->m_ip = QStringLiteral("127.0.0.1");
    dimmer->SetFrameField(kFrameAddress, 2);
    Model().m_actorStates.RecordCommand(KeyOf(*dimmer), 7, 1000);

    // Dismissed: nothing is sent, unlike a tap.
    Tap({110, 105}, Qt::RightButton);
    ASSERT_EQ(m_prompts.m_menus.size(), 1u);
    EXPECT_EQ(Commands(m_prompts.m_menus[0]), (std::vector<int>{ID_SEND_ON, ID_SEND_OFF}));
    EXPECT_EQ(lamp->m_state.load(), ActorState::Initial);

    // "Aus" goes out although the lamp already shows off: it may have been switched at the wall.
    m_prompts.m_answer = ID_SEND_OFF;
    Tap({110, 105}, Qt::RightButton);
    EXPECT_EQ(lamp->m_state.load(), ActorState::Sending);
    EXPECT_EQ(lamp->m_requestedValue.load(), kSwitchOff);
    EXPECT_EQ(Model().m_queue.Pop(), lamp);

    // A dimmer's remembered level is offered by name, and chosen it is sent.
    m_prompts.m_answer = ID_SEND_LEVEL;
    Tap({40, 35}, Qt::RightButton);
    ASSERT_EQ(m_prompts.m_menus.size(), 3u);
    EXPECT_EQ(Commands(m_prompts.m_menus[2]), (std::vector<int>{ID_SEND_ON, ID_SEND_OFF, ID_SEND_LEVEL}));
    EXPECT_EQ(m_prompts.m_menus[2][2].text, QStringLiteral("Stufe 7"));
    EXPECT_EQ(dimmer->m_requestedValue.load(), 7);
    EXPECT_EQ(Model().m_queue.Pop(), dimmer);
    EXPECT_FALSE(Controls().IsOpen(*dimmer)) << "a hold is no tap";

    // An actor under way refuses a second command, as a tap does.
    m_prompts.m_answer = ID_SEND_ON;
    Tap({40, 35}, Qt::RightButton);
    EXPECT_EQ(dimmer->m_requestedValue.load(), 7);
    EXPECT_TRUE(Model().m_queue.IsEmpty());
}

TEST_F(PlanInput, RoomSyncSendsEachRememberedStateOfTheShownRoom)
{
    auto on = Actor(10, 10);
    auto never = Actor(60, 10);
    auto dimmer = Actor(110, 10, ActorKind::Dimmer);
    for (const auto& [actor, address] : {std::pair{on, 1}, {never, 2}, {dimmer, 3}}) {
        actor->m_ip = QStringLiteral("127.0.0.1");
        actor->SetFrameField(kFrameAddress, uint16_t(address));
    }
    Model().m_actorStates.RecordCommand(KeyOf(*on), kSwitchOn, 1000);
    Model().m_actorStates.RecordCommand(KeyOf(*dimmer), 12, 1000);
    m_prompts.m_answer = ID_SYNC_ROOM;
    Tap({kWidth - 1, 0});
    EXPECT_EQ(Model().m_queue.Pop(), on);
    EXPECT_EQ(on->m_requestedValue.load(), kSwitchOn);
    EXPECT_EQ(Model().m_queue.Pop(), dimmer);
    EXPECT_EQ(dimmer->m_requestedValue.load(), 12);
    EXPECT_TRUE(Model().m_queue.IsEmpty());
    EXPECT_EQ(never->m_state.load(), ActorState::Initial);
}

TEST_F(PlanInput, APressIsHeldBackUntilTheRecogniserDecides)
{
    auto actor = Actor(100, 100);
    QTest::mousePress(&View(), Qt::LeftButton, {}, {110, 105});
    EXPECT_EQ(actor->m_state.load(), ActorState::Initial) << "no decision yet";
    // A held switch opens its send menu once the hold is recognised, before the button goes up.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_prompts.m_menus.size() == 1; }, 3000));
    QTest::mouseRelease(&View(), Qt::LeftButton, {}, {110, 105});
    EXPECT_TRUE(Model().m_queue.IsEmpty()) << "neither the hold nor the release is a tap";
}

TEST_F(PlanInput, AMoveWithinTheSlackLeavesThePressUndecided)
{
    Model().m_editMode = true;
    auto actor = Actor(100, 100);
    QTest::mousePress(&View(), Qt::LeftButton, {}, {110, 105});
    QTest::mouseMove(&View(), {110 + CTapHoldRecognizer::kSlack, 105});
    EXPECT_FALSE(View().IsDragging());
    QTest::mouseMove(&View(), {120, 115});
    EXPECT_TRUE(View().IsDragging());
    EXPECT_EQ(QPoint(actor->m_x, actor->m_y), QPoint(110, 110));
    QTest::mouseRelease(&View(), Qt::LeftButton, {}, {120, 115});
}

// Describes one opened menu: how many rooms the model has, which one is current, the mode, and the
// commands expected from top to bottom.
struct CRoomMenuCase
{
    const char* name;
    int rooms;
    int current;
    bool editMode;
    std::vector<int> commands; // 0 marks the separator
};

class PlanRoomMenu : public PlanInput, public ::testing::WithParamInterface<CRoomMenuCase>
{
};

TEST_P(PlanRoomMenu, ListsTheRoomsLastFirstAboveTheSeparatorAndAddingAndDeletingBelowIt)
{
    const CRoomMenuCase& c = GetParam();
    std::vector<QString> names;
    for (int i = 0; i < c.rooms; ++i)
        names.push_back(QStringLiteral("Raum %1").arg(i));
    m_rooms = MakeRooms(Model(), names);
    Model().m_currentRoom = c.current;
    Model().m_editMode = c.editMode;
    Tap({kWidth - 1, 0});
    ASSERT_EQ(m_prompts.m_menus.size(), 1u);
    const std::vector<CSeenMenuItem>& items = m_prompts.m_menus.front();
    ASSERT_EQ(items.size(), c.commands.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const int command = c.commands[i];
        EXPECT_EQ(items[i].separator, command == 0) << i;
        EXPECT_EQ(items[i].command, command) << i;
        if (command >= ID_VIEW_FIRST && command <= ID_VIEW_LAST) {
            EXPECT_EQ(items[i].text, QStringLiteral("Raum %1").arg(command - ID_VIEW_FIRST));
            EXPECT_EQ(items[i].checked, command - ID_VIEW_FIRST == c.current) << i;
        }
        if (command == ID_ADD_ROOM) {
            EXPECT_EQ(items[i].text, QStringLiteral("Raum Hinzufügen"));
        }
        if (command == ID_DELETE_ROOM) {
            EXPECT_EQ(items[i].text, QStringLiteral("Raum löschen"));
        }
    }
}

// Expected menu for a model with 20 rooms, from index 19 down to 0. It has no entry for adding a
// room, so at that count deleting is all that is left below the separator.
std::vector<int> TwentyRoomsThenSeparator()
{
    std::vector<int> commands;
    for (int i = 19; i >= 0; --i)
        commands.push_back(ID_VIEW_FIRST + i);
    commands.push_back(0);
    commands.push_back(ID_DELETE_ROOM);
    return commands;
}

INSTANTIATE_TEST_SUITE_P(
    Models, PlanRoomMenu,
    ::testing::Values(
        CRoomMenuCase{
            "ThreeRoomsEditMode", 3, 1, true, {32802, 32801, 32800, 0, ID_ADD_ROOM, ID_DELETE_ROOM}},
        CRoomMenuCase{"ThreeRoomsRunMode", 3, 1, false, {32802, 32801, 32800, 0, ID_SYNC_ROOM}},
        CRoomMenuCase{"NoRoomsEditMode", 0, 0, true, {0, ID_ADD_ROOM}},
        CRoomMenuCase{"TwentyRoomsEditMode", 20, 19, true, TwentyRoomsThenSeparator()}),
    [](const ::testing::TestParamInfo<CRoomMenuCase>& info) { return info.param.name; });

TEST_F(PlanInput, ChoosingARoomMovesShownControlsWithTheirRoom)
{
    m_rooms = MakeRooms(Model(), {QStringLiteral("Eins"), QStringLiteral("Zwei")});
    auto first = Model().AppendActor(*m_rooms[0], 100, 100);
    auto second = Model().AppendActor(*m_rooms[1], 100, 100);
    for (auto& dimmer : {first, second}) {
        dimmer->m_kind = ActorKind::Dimmer;
        Controls().Open(dimmer);
    }
    Controls().HideDimmerControls(*second);

    m_prompts.m_answer = ID_VIEW_FIRST + 1;
    Tap({kWidth - 1, 0});
    EXPECT_EQ(Model().m_currentRoom, 1);
    EXPECT_FALSE(Controls().IsShown(*first));
    EXPECT_TRUE(Controls().IsOpen(*first));
    EXPECT_TRUE(Controls().IsShown(*second));

    m_prompts.m_answer = ID_VIEW_FIRST;
    Tap({kWidth - 1, 0});
    EXPECT_EQ(Model().m_currentRoom, 0);
    EXPECT_TRUE(Controls().IsShown(*first));
    EXPECT_FALSE(Controls().IsShown(*second));
}

TEST_F(PlanInput, ControlsOfADimmerDeletedOrMovedAwayGoWhenThePlanHearsOfTheChange)
{
    m_rooms = MakeRooms(Model(), {QStringLiteral("Eins"), QStringLiteral("Zwei")});
    CRoom& shown = *m_rooms[0];
    auto deleted = Model().AppendActor(shown, 50, 50);
    auto moved = Model().AppendActor(shown, 150, 50);
    for (auto& dimmer : {deleted, moved}) {
        dimmer->m_kind = ActorKind::Dimmer;
        Controls().Open(dimmer);
    }
    // What the delete and move commands do: the actor goes from the shown room, then the plan
    // is told the project changed.
    Model().RemoveActor(shown, deleted);
    Model().MoveActor(shown, moved, *m_rooms[1]);
    View().ProjectChanged();
    QCoreApplication::processEvents();
    EXPECT_FALSE(Controls().IsShown(*deleted));
    EXPECT_FALSE(Controls().IsShown(*moved));
    EXPECT_TRUE(Controls().IsOpen(*moved));

    m_prompts.m_answer = ID_VIEW_FIRST + 1;
    Tap({kWidth - 1, 0});
    EXPECT_TRUE(Controls().IsShown(*moved)) << "the moved dimmer's controls come back with its room";
}

// The actor's box starts at x 220 and reaches under the corner, so (230, 5) hits both. The menu
// comes first, and when nothing is chosen the same press goes on to toggle the switch.
TEST_F(PlanInput, ADismissedRoomMenuLetsThePressGoOnAsATap)
{
    auto actor = Actor(kWidth - 20, 0);
    Tap({kWidth - 10, 5});
    EXPECT_EQ(m_prompts.m_menus.size(), 1u);
    EXPECT_EQ(actor->m_state.load(), ActorState::Sending);
}

TEST_F(PlanInput, AChoiceFromTheRoomMenuEndsThePress)
{
    auto actor = Actor(kWidth - 20, 0);
    // This picks the room that is already current, so nothing visible changes, yet the press is
    // used up and the switch below it stays untouched.
    m_prompts.m_answer = ID_VIEW_FIRST;
    Tap({kWidth - 10, 5});
    EXPECT_EQ(actor->m_state.load(), ActorState::Initial);
}

TEST_F(PlanInput, AnAnswerNamingNoRoomCountsAsDismissed)
{
    // The model has a single room, so index 5 does not exist and must not become the current room.
    m_prompts.m_answer = ID_VIEW_FIRST + 5;
    Tap({kWidth - 1, 0});
    EXPECT_EQ(Model().m_currentRoom, 0);
}

TEST_F(PlanInput, AddingARoomFromTheMenuShowsTheNewRoomWithoutTheOldRoomsControls)
{
    Model().m_editMode = true;
    auto dimmer = Actor(100, 100, ActorKind::Dimmer);
    Controls().Open(dimmer);

    m_prompts.m_answer = ID_ADD_ROOM;
    Tap({kWidth - 1, 0});
    ASSERT_EQ(Model().RoomCount(), 2);
    EXPECT_EQ(Model().m_currentRoom, 1);
    EXPECT_EQ(Model().Room(1).m_name, QStringLiteral("Unbekannt1"));
    EXPECT_FALSE(Controls().IsShown(*dimmer));
    EXPECT_TRUE(Controls().IsOpen(*dimmer)) << "the controls come back with their room";
}

TEST(PlanInputWithoutRooms, PressesOutsideTheCornerDoNothing)
{
    CViewFixture fixture;
    CFakePrompts prompts;
    for (bool editMode : {false, true}) {
        fixture.m_model.m_editMode = editMode;
        QTest::mouseClick(&fixture.m_view, Qt::LeftButton, {}, {50, 50});
        QTest::mouseClick(&fixture.m_view, Qt::RightButton, {}, {50, 50});
    }
    EXPECT_EQ(fixture.m_view.Designer().SelectedActor(), nullptr);
    EXPECT_TRUE(prompts.m_menus.empty()) << "no context menu without a room";
}

} // namespace
