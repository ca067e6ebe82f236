#include "app/MainFrame.h"
#include "app/FileCommands.h"
#include "app/PlanApp.h"
#include "model/Room.h"
#include "res/MenuResources.h"
#include "res/ResourceIds.h"
#include "tests/app/AppTestSupport.h"
#include "view/DimmerControls.h"
#include "view/PlanView.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace {

class MainFrameTest : public AppTest
{
};

TEST_F(MainFrameTest, HasTheTitleTheMenuBarOfMenu128AndAHandheldSizedPlan)
{
    CMainFrame frame(Model(), Document());
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("QuorvelMobile"));
    EXPECT_EQ(frame.centralWidget(), &frame.View());
    EXPECT_EQ(frame.View().size(), QSize(240, 320));

    QStringList menus;
    QList<QStringList> items;
    for (QAction* top : frame.menuBar()->actions()) {
        menus << top->text();
        QStringList texts;
        for (QAction* action : top->menu()->actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        items << texts;
    }
    EXPECT_EQ(menus, (QStringList{"Datei", "Bearbeiten", "Extras"}));
    EXPECT_EQ(items.value(0), (QStringList{"Öffnen", "Speichern", "Speichern unter", "-", "Beenden"}));
    EXPECT_EQ(items.value(1), QStringList{"Editiermodus"});
    EXPECT_EQ(items.value(2), (QStringList{"Über QuorvelMobile...", "Einstellungen"}));

    frame.resize(500, 600);
    EXPECT_EQ(frame.size(), QSize(500, 600));
}

TEST_F(MainFrameTest, EveryMenuItemRoutesItsCommandAndNoneHasAShortcut)
{
    CPlanApp app(Model());
    CMainFrame frame(Model(), app.Document(), &app);
    for (int id : {ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_FILE_EXIT, ID_EDIT_MODE, ID_APP_ABOUT,
                   ID_SETTINGS}) {
        QAction* action = frame.CommandAction(id);
        ASSERT_NE(action, nullptr) << id;
        EXPECT_TRUE(action->shortcut().isEmpty()) << id;
    }
    // Accelerators of the handheld (New, Undo, Cut, Copy, Paste, ...) and help reach nothing.
    for (int id : {57600, 57643, 57635, 57634, 57637})
        EXPECT_FALSE(frame.RouteCommand(id)) << id;
    EXPECT_TRUE(frame.RouteCommand(ID_HELP));
    EXPECT_TRUE(m_prompts.dialogTitles.isEmpty());

    frame.CommandAction(ID_SETTINGS)->trigger();
    frame.CommandAction(ID_APP_ABOUT)->trigger();
    EXPECT_EQ(m_prompts.dialogTitles, (QStringList{"Einstellungen", "Info über QuorvelMobile"}));
}

TEST_F(MainFrameTest, EditModeStartsUncheckedAndTheCheckMarkFollowsEachToggle)
{
    CMainFrame frame(Model(), Document());
    CHouseModel& model = Model();
    QAction* editMode = frame.CommandAction(ID_EDIT_MODE);
    ASSERT_NE(editMode, nullptr);
    EXPECT_TRUE(editMode->isCheckable());
    EXPECT_FALSE(editMode->isChecked());
    EXPECT_FALSE(model.IsEditMode());

    editMode->trigger();
    EXPECT_TRUE(editMode->isChecked());
    EXPECT_TRUE(model.IsEditMode());
    EXPECT_TRUE(model.IsEdited());

    editMode->trigger();
    EXPECT_FALSE(editMode->isChecked());
    EXPECT_FALSE(model.IsEditMode());
    EXPECT_TRUE(model.IsEdited()) << "m_edited stays set from the first switch";
}

TEST_F(MainFrameTest, EnteringEditModeRemovesTheShownDimmerControlsOfTheCurrentRoomOnly)
{
    CHouseModel& model = Model();
    model.SetFileName(TestDataPath(QStringLiteral("app/two-rooms.qvx")));
    CMainFrame frame(Model(), Document());
    frame.FileCommands().StartupLoad();
    ASSERT_EQ(model.RoomCount(), 2);
    CActor& here = *model.Room(0).Actors().at(1);
    CActor& elsewhere = *model.Room(1).Actors().at(0);
    ASSERT_EQ(here.m_kind, ActorKind::Dimmer);
    for (CActor* dimmer : {&here, &elsewhere}) {
        frame.View().DimmerControls().ShowDimmerControls(*dimmer);
        dimmer->m_popupShown = true;
    }
    ASSERT_TRUE(here.m_slider || here.m_plusButton);

    frame.OnEditMode();
    EXPECT_FALSE(here.m_slider || here.m_plusButton || here.m_minusButton);
    EXPECT_TRUE(here.m_popupShown) << "the dimmer still counts as opened";
    EXPECT_TRUE(elsewhere.m_slider || elsewhere.m_plusButton) << "other rooms are not touched";

    frame.OnEditMode();
    EXPECT_FALSE(here.m_slider || here.m_plusButton || here.m_minusButton) << "leaving brings nothing back";
}

TEST_F(MainFrameTest, EditModeWithNoRoomsOnlySwitchesTheFlagsAndTheCheckMark)
{
    CMainFrame frame(Model(), Document());
    ASSERT_EQ(Model().RoomCount(), 0);
    frame.OnEditMode();
    EXPECT_TRUE(Model().IsEditMode());
    EXPECT_TRUE(Model().IsEdited());
    EXPECT_TRUE(frame.CommandAction(ID_EDIT_MODE)->isChecked());
}

TEST_F(MainFrameTest, ACommandPostedByTheViewIsRoutedAfterwards)
{
    CMainFrame frame(Model(), Document());
    emit frame.View().commandPosted(ID_EDIT_MODE);
    EXPECT_FALSE(Model().IsEditMode()) << "queued, not run inside the menu";
    QCoreApplication::processEvents();
    EXPECT_TRUE(Model().IsEditMode());
    EXPECT_TRUE(frame.CommandAction(ID_EDIT_MODE)->isChecked());
}

} // namespace
