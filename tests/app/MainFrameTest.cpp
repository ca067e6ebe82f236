#include "app/MainFrame.h"
#include "app/FileCommands.h"
#include "app/PlanApp.h"
#include "model/Room.h"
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
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("QuorvelMobile – Demo[*]")) << "no gateway proven yet";
    EXPECT_FALSE(frame.isWindowModified());
    EXPECT_EQ(frame.centralWidget(), &frame.View());
    EXPECT_EQ(frame.View().size(), QSize(240, 320));

    QStringList menus;
    QList<QStringList> items;
    QList<QKeySequence> mnemonics;
    for (QAction* top : frame.menuBar()->actions()) {
        // The mnemonic's "&" is not shown.
        menus << QString(top->text()).remove(QLatin1Char('&'));
        mnemonics << QKeySequence::mnemonic(top->text());
        QStringList texts;
        for (QAction* action : top->menu()->actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        items << texts;
    }
    EXPECT_EQ(menus, (QStringList{"Datei", "Bearbeiten", "Extras"}));
    EXPECT_EQ(mnemonics,
              (QList<QKeySequence>{QKeySequence(Qt::ALT | Qt::Key_D), QKeySequence(Qt::ALT | Qt::Key_B),
                                   QKeySequence(Qt::ALT | Qt::Key_E)}));
    EXPECT_EQ(items.value(0), (QStringList{"Neu", "Öffnen", "Speichern", "Speichern unter", "-", "Beenden"}));
    EXPECT_EQ(items.value(1), (QStringList{"Editiermodus", "Rückgängig", "Wiederholen", "-",
                                           "Alle Objekte in den Plan holen"}));
    EXPECT_EQ(items.value(2),
              (QStringList{"Über QuorvelMobile...", "Einstellungen", "Verbinden...", "Heimkehr und Nacht...",
                           "Fernbedienung im Netz...", "-", "Plan an Fenster anpassen", "Planrahmen..."}));

    frame.resize(500, 600);
    EXPECT_EQ(frame.size(), QSize(500, 600));
}

TEST_F(MainFrameTest, EveryMenuItemRoutesItsCommandAndCarriesItsShortcuts)
{
    CPlanApp app(Model());
    CMainFrame frame(Model(), app.Document(), &app);
    const auto keys = [](std::initializer_list<QKeyCombination> combinations) {
        QList<QKeySequence> sequences;
        for (QKeyCombination combination : combinations)
            sequences << QKeySequence(combination);
        return sequences;
    };
    const std::pair<int, QList<QKeySequence>> kShortcuts[] = {
        {ID_FILE_NEW, keys({Qt::CTRL | Qt::Key_N})},
        {ID_FILE_OPEN, keys({Qt::CTRL | Qt::Key_O})},
        {ID_FILE_SAVE, keys({Qt::CTRL | Qt::Key_S})},
        {ID_FILE_SAVE_AS, keys({Qt::CTRL | Qt::SHIFT | Qt::Key_S})},
        {ID_FILE_EXIT, keys({Qt::CTRL | Qt::Key_Q})},
        {ID_EDIT_MODE, {}},
        {ID_EDIT_UNDO, keys({Qt::CTRL | Qt::Key_Z})},
        {ID_EDIT_REDO, keys({Qt::CTRL | Qt::Key_Y, Qt::CTRL | Qt::SHIFT | Qt::Key_Z})},
        {ID_FETCH_ALL, {}},
        {ID_APP_ABOUT, {}},
        {ID_SETTINGS, {}},
    };
    for (const auto& [id, shortcuts] : kShortcuts) {
        QAction* action = frame.CommandAction(id);
        ASSERT_NE(action, nullptr) << id;
        EXPECT_EQ(action->shortcuts(), shortcuts) << id;
    }
    // Accelerators of the handheld (Cut, Copy, Paste) reach nothing; help is accepted.
    for (int id : {57635, 57634, 57637})
        EXPECT_FALSE(frame.RunCommand(id)) << id;
    EXPECT_TRUE(frame.RunCommand(ID_HELP));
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

    // Triggering the action takes the path of a menu click, so action, routing and model are
    // tested together.
    editMode->trigger();
    EXPECT_TRUE(editMode->isChecked());
    EXPECT_TRUE(model.IsEditMode());
    EXPECT_FALSE(Document().IsModified()) << "edit mode alone changes nothing";

    editMode->trigger();
    EXPECT_FALSE(editMode->isChecked());
    EXPECT_FALSE(model.IsEditMode());
}

TEST_F(MainFrameTest, EnteringEditModeRemovesTheShownDimmerControlsOfTheCurrentRoomOnly)
{
    CHouseModel& model = Model();
    Document().SetFileName(TestDataPath(QStringLiteral("app/two-rooms.qvx")));
    CMainFrame frame(Model(), Document());
    frame.FileCommands().StartupLoad();
    ASSERT_EQ(model.RoomCount(), 2);
    const std::shared_ptr<CActor> here = model.Room(0).Actors().at(1);
    const std::shared_ptr<CActor> elsewhere = model.Room(1).Actors().at(0);
    ASSERT_EQ(here->m_kind, ActorKind::Dimmer);
    CDimmerControls& controls = frame.View().DimmerControls();
    for (const auto& dimmer : {here, elsewhere})
        controls.Open(dimmer);
    ASSERT_TRUE(controls.IsShown(*here));

    frame.OnEditMode();
    EXPECT_FALSE(controls.IsShown(*here));
    EXPECT_TRUE(controls.IsOpen(*here)) << "the dimmer still counts as opened";
    EXPECT_TRUE(controls.IsShown(*elsewhere)) << "other rooms are not touched";

    frame.OnEditMode();
    EXPECT_FALSE(controls.IsShown(*here)) << "leaving brings nothing back";
}

TEST_F(MainFrameTest, EditModeWithNoRoomsOnlySwitchesTheFlagsAndTheCheckMark)
{
    CMainFrame frame(Model(), Document());
    ASSERT_EQ(Model().RoomCount(), 0);
    // There is no current room whose controls could be removed, and the switch must still work.
    frame.OnEditMode();
    EXPECT_TRUE(Model().IsEditMode());
    EXPECT_TRUE(frame.CommandAction(ID_EDIT_MODE)->isChecked());
}

TEST_F(MainFrameTest, ACommandPostedByTheViewIsRoutedAfterwards)
{
    CMainFrame frame(Model(), Document());
    // The signal stands in for a choice in the view's own menu. The command must wait for the
    // event loop, so the flag is still off right after the emit and on after processEvents.
    emit frame.View().commandPosted(ID_EDIT_MODE);
    EXPECT_FALSE(Model().IsEditMode()) << "queued, not run inside the menu";
    QCoreApplication::processEvents();
    EXPECT_TRUE(Model().IsEditMode());
    EXPECT_TRUE(frame.CommandAction(ID_EDIT_MODE)->isChecked());
}

} // namespace
