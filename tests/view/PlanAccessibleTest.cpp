// The actors as assistive technology uses them: their actions and values do what a tap, "+"
// and "-" do, and what they tell follows every outcome. (The events the plan sends reach only
// a real bridge; the AT-SPI test listens to them.)

#include "tests/view/ViewTestSupport.h"

#include "view/DesignerCommands.h"
#include "view/DimmerControls.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class PlanAccessible : public ::testing::Test
{
protected:
    PlanAccessible() : m_rooms(MakeRooms(Model(), {QStringLiteral("Küche"), QStringLiteral("Bad")}))
    {
        m_switch = Model().AppendActor(*m_rooms[0], 150, 40);
        m_switch->m_name = QStringLiteral("Decke");
        m_dimmer = Model().AppendActor(*m_rooms[0], 30, 40);
        m_dimmer->m_name = QStringLiteral("Leselampe");
        m_dimmer->m_kind = ActorKind::Dimmer;
    }

    CHouseModel& Model() { return m_fixture.m_model; }
    CPlanView& View() { return m_fixture.m_view; }
    QAccessibleInterface* Plan() { return QAccessible::queryAccessibleInterface(&View()); }
    // Reading order: the dimmer at x 30 comes first.
    QAccessibleInterface* Dimmer() { return Plan()->child(0); }
    QAccessibleInterface* Switch() { return Plan()->child(1); }
    // What the worker does when the gateway answers, and the redraw it asks for.
    void Answer(const std::shared_ptr<CActor>& actor, ActorState outcome)
    {
        if (outcome == ActorState::Confirmed)
            actor->m_confirmedValue = actor->m_requestedValue.load();
        else
            actor->m_requestedValue = actor->m_confirmedValue.load();
        actor->m_state = outcome;
        Model().m_queue.Pop();
        View().RequestRedraw();
        QCoreApplication::processEvents();
    }

    CViewFixture m_fixture;
    CFakePrompts m_prompts;
    std::vector<std::shared_ptr<CRoom>> m_rooms;
    std::shared_ptr<CActor> m_switch;
    std::shared_ptr<CActor> m_dimmer;
};

TEST_F(PlanAccessible, ASwitchCanBePressedADimmerAlsoRaisedAndLoweredAndHasALevel)
{
    QAccessibleActionInterface* press = Switch()->actionInterface();
    ASSERT_NE(press, nullptr);
    ASSERT_EQ(press->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    EXPECT_EQ(press->localizedActionName(press->actionNames()[0]), QStringLiteral("Drücken"));
    EXPECT_EQ(Switch()->valueInterface(), nullptr);
    EXPECT_EQ(Switch()->text(QAccessible::Description), QStringLiteral("aus"));

    QAccessibleActionInterface* dimmer = Dimmer()->actionInterface();
    ASSERT_NE(dimmer, nullptr);
    QStringList names;
    for (const QString& name : dimmer->actionNames())
        names << dimmer->localizedActionName(name);
    EXPECT_EQ(names, (QStringList{"Drücken", "Erhöhen", "Verringern"}));
    QAccessibleValueInterface* level = Dimmer()->valueInterface();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->minimumValue().toInt(), 0);
    EXPECT_EQ(level->maximumValue().toInt(), kDimmerMaxLevel);
    EXPECT_EQ(level->minimumStepSize().toInt(), 1);
    EXPECT_EQ(level->currentValue().toInt(), 0);
}

TEST_F(PlanAccessible, PressingSendsTheSwitchAndItsDescriptionFollowsEveryOutcome)
{
    Switch()->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(m_switch->m_state.load(), ActorState::Sending);
    EXPECT_EQ(m_switch->m_requestedValue.load(), kSwitchOn);
    EXPECT_EQ(Switch()->text(QAccessible::Description), QStringLiteral("wird gesendet"));
    Switch()->actionInterface()->doAction(QAccessibleActionInterface::pressAction());

    Answer(m_switch, ActorState::Confirmed);
    EXPECT_TRUE(Model().m_queue.IsEmpty()) << "a switch under way takes no second press";
    EXPECT_EQ(Switch()->text(QAccessible::Description), QStringLiteral("an"));

    Switch()->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    Answer(m_switch, ActorState::Failed);
    EXPECT_EQ(Switch()->text(QAccessible::Description), QStringLiteral("keine Antwort"));
    EXPECT_EQ(m_switch->m_confirmedValue.load(), kSwitchOn) << "rolled back";
}

TEST_F(PlanAccessible, RaisingLoweringAndSettingADimmerQueueItsLevelAndTheValueFollows)
{
    QAccessibleActionInterface* actions = Dimmer()->actionInterface();
    actions->doAction(QAccessibleActionInterface::decreaseAction());
    EXPECT_TRUE(Model().m_queue.IsEmpty()) << "nothing below off";
    actions->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(m_dimmer->m_requestedValue.load(), 1);
    Answer(m_dimmer, ActorState::Confirmed);
    EXPECT_EQ(Dimmer()->valueInterface()->currentValue().toInt(), 1);

    Dimmer()->valueInterface()->setCurrentValue(12);
    EXPECT_EQ(m_dimmer->m_requestedValue.load(), 12);
    Answer(m_dimmer, ActorState::Confirmed);
    Dimmer()->valueInterface()->setCurrentValue(kDimmerMaxLevel + 1);
    EXPECT_TRUE(Model().m_queue.IsEmpty()) << "no level beyond the dimmer's";
    EXPECT_EQ(Dimmer()->valueInterface()->currentValue().toInt(), 12);

    // A press shows or hides its controls, as a tap does.
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(View().DimmerControls().IsShown(*m_dimmer));
}

TEST_F(PlanAccessible, TheFocusIsTheTabbedActorAndTheRoomNamesThePlan)
{
    View().show();
    View().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&View()));
    View().setFocus();
    QTest::keyClick(&View(), Qt::Key_Tab);
    QTest::keyClick(&View(), Qt::Key_Tab);
    EXPECT_TRUE(Switch()->state().focused);
    EXPECT_EQ(Plan()->focusChild(), Switch());

    QTest::keyClick(&View(), Qt::Key_PageDown);
    EXPECT_EQ(Plan()->text(QAccessible::Name), QStringLiteral("Bad"));
    EXPECT_EQ(Plan()->childCount(), 0);
}

TEST_F(PlanAccessible, InEditModeAPressSelectsAndSendsNothing)
{
    Model().SetEditMode(true);
    Switch()->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(View().Designer().SelectedActor(), m_switch);
    EXPECT_TRUE(Model().m_queue.IsEmpty());
    Dimmer()->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_TRUE(Model().m_queue.IsEmpty());
}

} // namespace
