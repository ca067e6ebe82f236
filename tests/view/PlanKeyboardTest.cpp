#include "tests/view/ViewTestSupport.h"

#include "view/DesignerCommands.h"
#include "view/DimmerControls.h"
#include "view/PlanAccessible.h"

#include <QAccessible>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class PlanKeyboard : public ::testing::Test
{
protected:
    PlanKeyboard() : m_rooms(MakeRooms(Model(), {QStringLiteral("Küche"), QStringLiteral("Bad")}))
    {
        // Listed out of reading order: the keyboard goes by position, not by list.
        m_lower = Model().AppendActor(*m_rooms[0], 20, 200);
        m_lower->m_name = QStringLiteral("Unten");
        m_right = Model().AppendActor(*m_rooms[0], 150, 40);
        m_right->m_name = QStringLiteral("Rechts");
        m_left = Model().AppendActor(*m_rooms[0], 30, 40);
        m_left->m_name = QStringLiteral("Links");
        m_left->m_kind = ActorKind::Dimmer;
    }

    CHouseModel& Model() { return m_fixture.m_model; }
    CPlanView& View() { return m_fixture.m_view; }
    // Sends a full press and release straight to the view, so the result can be checked on the
    // next line.
    void Key(int key) { QTest::keyClick(&View(), Qt::Key(key)); }

    // Has to stay declared before m_rooms: members are built in declaration order, and m_rooms is
    // initialised through Model(), which reaches into this fixture.
    CViewFixture m_fixture;
    CFakePrompts m_prompts;
    std::vector<std::shared_ptr<CRoom>> m_rooms;
    std::shared_ptr<CActor> m_lower;
    std::shared_ptr<CActor> m_right;
    std::shared_ptr<CActor> m_left;
};

TEST_F(PlanKeyboard, TabWalksTheActorsInReadingOrderAndShiftTabWalksBack)
{
    EXPECT_EQ(View().FocusedActor(), nullptr);
    // Rows count before columns: "Links" (30, 40), "Rechts" (150, 40), then "Unten" (20, 200),
    // although "Unten" lies furthest left. The Right and Up arrows below step through the same
    // order as Tab and Backtab.
    Key(Qt::Key_Tab);
    EXPECT_EQ(View().FocusedActor(), m_left);
    Key(Qt::Key_Tab);
    EXPECT_EQ(View().FocusedActor(), m_right);
    Key(Qt::Key_Right);
    EXPECT_EQ(View().FocusedActor(), m_lower);
    Key(Qt::Key_Tab);
    EXPECT_EQ(View().FocusedActor(), m_left) << "round again";
    Key(Qt::Key_Backtab);
    EXPECT_EQ(View().FocusedActor(), m_lower);
    Key(Qt::Key_Up);
    EXPECT_EQ(View().FocusedActor(), m_right);
}

TEST_F(PlanKeyboard, SpaceAndEnterActAsATapAndPlusMinusStepADimmer)
{
    Key(Qt::Key_Tab);
    Key(Qt::Key_Space);
    EXPECT_TRUE(View().DimmerControls().IsShown(*m_left)) << "a dimmer's controls show";
    Key(Qt::Key_Minus);
    EXPECT_EQ(m_left->m_state.load(), ActorState::Initial) << "nothing below off";
    Key(Qt::Key_Plus);
    EXPECT_EQ(m_left->m_state.load(), ActorState::Sending);
    EXPECT_EQ(m_left->m_requestedValue.load(), 1);
    Key(Qt::Key_Tab);
    Key(Qt::Key_Return);
    EXPECT_EQ(m_right->m_state.load(), ActorState::Sending);
    EXPECT_EQ(m_right->m_requestedValue.load(), kSwitchOn);
}

TEST_F(PlanKeyboard, TheKeypadsPlusAndMinusStepADimmerToo)
{
    m_left->m_confirmedValue = 5;
    Key(Qt::Key_Tab);
    QTest::keyClick(&View(), Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(m_left->m_requestedValue.load(), 4);
    m_left->m_state = ActorState::Confirmed;
    QTest::keyClick(&View(), Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(m_left->m_requestedValue.load(), 6);
}

TEST_F(PlanKeyboard, PageDownAndPageUpSwitchRooms)
{
    Key(Qt::Key_PageDown);
    EXPECT_EQ(Model().m_currentRoom, 1);
    Key(Qt::Key_PageDown);
    EXPECT_EQ(Model().m_currentRoom, 1) << "no room after the last";
    Key(Qt::Key_PageUp);
    EXPECT_EQ(Model().m_currentRoom, 0);
}

TEST_F(PlanKeyboard, TheFocusFrameShowsOnlyAfterAKeyAndGoesWithTheNextTouch)
{
    const QImage untouched = RenderView(View());
    Key(Qt::Key_Tab);
    const QImage focused = RenderView(View());
    EXPECT_NE(focused, untouched);
    // Pixel (29, 50) is one column left of the actor at (30, 40), so the frame runs outside the
    // picture and does not hide its edge.
    EXPECT_EQ(focused.pixelColor(30 - 1, 40 + 10), QColor(Qt::black));
    // (100, 300) lies below the actors' pictures, so the click changes no state and the image can
    // match the untouched one exactly.
    QTest::mouseClick(&View(), Qt::LeftButton, {}, QPoint(100, 300));
    EXPECT_EQ(RenderView(View()), untouched);
}

TEST_F(PlanKeyboard, InEditModeTabWalksTheSelectionAndNoKeyTapsAnActor)
{
    Model().m_editMode = true;
    Key(Qt::Key_Tab);
    Key(Qt::Key_Space);
    EXPECT_EQ(View().Designer().SelectedActor(), m_left);
    EXPECT_EQ(View().FocusedActor(), m_left) << "the keyboard is on the selection";
    Key(Qt::Key_Backtab);
    EXPECT_EQ(View().Designer().SelectedActor(), m_lower);
    EXPECT_TRUE(Model().m_queue.IsEmpty());
    EXPECT_FALSE(View().DimmerControls().IsShown(*m_left));
}

TEST_F(PlanKeyboard, EachActorIsAnAccessibleChildWithNameRoleAndState)
{
    QAccessibleInterface* plan = QAccessible::queryAccessibleInterface(&View());
    ASSERT_NE(plan, nullptr);
    // Children follow reading order too: child 0 is "Links", which was appended last.
    ASSERT_EQ(plan->childCount(), 3);
    QAccessibleInterface* dimmer = plan->child(0);
    QAccessibleInterface* right = plan->child(1);
    EXPECT_EQ(dimmer->text(QAccessible::Name), QStringLiteral("Links"));
    EXPECT_EQ(dimmer->role(), QAccessible::Slider);
    EXPECT_EQ(right->text(QAccessible::Name), QStringLiteral("Rechts"));
    EXPECT_EQ(right->role(), QAccessible::Button);
    EXPECT_EQ(right->text(QAccessible::Value), QStringLiteral("aus"));
    EXPECT_EQ(plan->indexOfChild(right), 1);
    EXPECT_EQ(plan->child(1), right) << "one interface per actor";

    QTest::mouseClick(&View(), Qt::LeftButton, {}, QPoint(150 + 5, 40 + 5));
    EXPECT_EQ(right->text(QAccessible::Value), QStringLiteral("wird gesendet"));
    // The worker's outcomes.
    m_right->m_state = ActorState::Failed;
    EXPECT_EQ(right->text(QAccessible::Value), QStringLiteral("keine Antwort"));
    m_right->m_confirmedValue = kSwitchOn;
    m_right->m_state = ActorState::Confirmed;
    EXPECT_EQ(right->text(QAccessible::Value), QStringLiteral("an"));

    Model().RemoveActor(*m_rooms[0], m_right);
    // The test's own pointer has to go as well, since it would keep the removed actor alive and
    // its interface valid. The interface object itself outlives the actor and can still be asked.
    m_right.reset();
    EXPECT_EQ(plan->childCount(), 2);
    EXPECT_FALSE(right->isValid()) << "a deleted actor's interface says so";
}

} // namespace

namespace {

TEST(RoomMenuLook, OnlyTheShownRoomCarriesACheckAndTheSeparatorStaysInRunMode)
{
    CViewFixture fixture;
    CFakePrompts prompts;
    MakeRooms(fixture.m_model, {QStringLiteral("Flur"), QStringLiteral("Bad"), QStringLiteral("Küche")});
    fixture.m_model.m_currentRoom = 1;
    QTest::mouseClick(&fixture.m_view, Qt::LeftButton, {}, QPoint(239, 0));
    ASSERT_EQ(prompts.m_menus.size(), 1u);
    const std::vector<CSeenMenuItem>& items = prompts.m_menus.front();
    ASSERT_EQ(items.size(), 5u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(items[i].checkable, i == 1) << items[i].text.toStdString();
        EXPECT_EQ(items[i].checked, i == 1) << items[i].text.toStdString();
    }
    EXPECT_TRUE(items[3].separator);
    EXPECT_FALSE(prompts.m_separatorsCollapsible);
}

} // namespace
