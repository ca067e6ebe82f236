#include "tests/app/AppTestSupport.h"

#include "app/MainFrame.h"
#include "app/PlanApp.h"
#include "app/ScreenCommands.h"
#include "dialogs/ControlId.h"
#include "model/Settings.h"
#include "project/ProjectDocument.h"
#include "res/ResourceIds.h"
#include "tests/support/GatewaySimulator.h"
#include "view/PlanView.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

namespace {

class ScreenCommandsTest : public AppTest
{
protected:
    // Answers the plan frame dialog by choosing the entry with this text.
    void ChooseFrame(const QString& text, QStringList* offered = nullptr)
    {
        // The script runs later, when the dialog opens, so it copies the text and the pointer; the
        // list behind "offered" must still exist then. Both returns are int because a lambda
        // without a declared return type needs them to agree.
        m_prompts.dialogScripts.push_back([=](QDialog& dialog) {
            auto* sizes = FindControl<QComboBox>(dialog, IDC_PLAN_FRAME);
            EXPECT_NE(sizes, nullptr);
            if (!sizes)
                return int(QDialog::Rejected);
            for (int i = 0; offered && i < sizes->count(); ++i)
                *offered << sizes->itemText(i);
            // findText gives -1 for a text that is not offered, which leaves the box without a
            // selection.
            sizes->setCurrentIndex(sizes->findText(text));
            FindControl<QPushButton>(dialog, IDOK)->click();
            return dialog.result();
        });
    }
};

TEST_F(ScreenCommandsTest, FittingIsOnByDefaultAndItsChoiceIsRemembered)
{
    {
        CMainFrame frame(Model(), Document());
        EXPECT_TRUE(frame.View().IsFitToWindow());
        EXPECT_TRUE(frame.CommandAction(ID_FIT_PLAN)->isChecked());
        EXPECT_TRUE(frame.RunCommand(ID_FIT_PLAN));
        EXPECT_FALSE(frame.View().IsFitToWindow());
    }
    FreshModel();
    CMainFrame frame(Model(), Document());
    EXPECT_FALSE(frame.View().IsFitToWindow());
    EXPECT_FALSE(frame.CommandAction(ID_FIT_PLAN)->isChecked());
}

TEST_F(ScreenCommandsTest, ThePlanFrameIsChosenInEditModeOnlyAndGoesIntoTheProject)
{
    CMainFrame frame(Model(), Document());
    frame.RunCommand(ID_PLAN_FRAME);
    EXPECT_TRUE(m_prompts.dialogTitles.isEmpty()) << "not in run mode";

    frame.OnEditMode();
    QStringList offered;
    ChooseFrame(QStringLiteral("800 × 480"), &offered);
    EXPECT_TRUE(frame.RunCommand(ID_PLAN_FRAME));
    EXPECT_EQ(m_prompts.dialogTitles, QStringList{QStringLiteral("Planrahmen")});
    EXPECT_EQ(Model().m_planSize, QSize(800, 480));
    EXPECT_TRUE(Document().Serialize().contains("planbreite=\"800\" planhoehe=\"480\""));
    for (const char* size :
         {"240 × 320", "320 × 240", "480 × 272", "1024 × 600", "1280 × 800", "1920 × 1080"})
        EXPECT_TRUE(offered.contains(QString::fromUtf8(size))) << size;
    EXPECT_TRUE(offered.contains(QStringLiteral("240 × 320"))) << "the window's size is one of them";

    Document().History().undo();
    EXPECT_EQ(Model().m_planSize, QSize(240, 320));
    EXPECT_FALSE(Document().Serialize().contains("planbreite"));
    Document().History().redo();
    EXPECT_EQ(Model().m_planSize, QSize(800, 480));
}

TEST_F(ScreenCommandsTest, TheCurrentWindowsSizeIsOffered)
{
    CMainFrame frame(Model(), Document());
    frame.View().resize(333, 444);
    frame.OnEditMode();
    ChooseFrame(QStringLiteral("333 × 444 (Fenster)"));
    frame.RunCommand(ID_PLAN_FRAME);
    EXPECT_EQ(Model().m_planSize, QSize(333, 444));
}

TEST_F(ScreenCommandsTest, TheTitleNamesDemoModeUntilAConnectionLeavesIt)
{
    CGatewaySimulator gateway;
    ASSERT_TRUE(gateway.Start()) << gateway.Output();
    CPlanApp app(Model());
    app.Startup();
    // Nothing answered at start-up: the connect dialog went to demo mode.
    ASSERT_FALSE(Model().m_connected);
    EXPECT_EQ(app.MainFrame()->windowTitle(), QStringLiteral("QuorvelMobile – Demo[*]"));

    m_prompts.dialogScripts.push_back([&](QDialog& dialog) {
        FindControl<QLineEdit>(dialog, IDC_CONNECT_ADDRESS)->setText(gateway.AddressText());
        FindControl<QPushButton>(dialog, IDOK)->click();
        return dialog.result();
    });
    EXPECT_TRUE(app.MainFrame()->RunCommand(ID_CONNECT));
    EXPECT_TRUE(Model().m_connected);
    EXPECT_EQ(app.MainFrame()->windowTitle(), QStringLiteral("QuorvelMobile[*]"));
}

TEST_F(ScreenCommandsTest, AKioskReachesNoDesignerAndNoFileCommand)
{
    Document().AddRoom();
    CMainFrame frame(Model(), Document());
    frame.SetKiosk(true);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    EXPECT_FALSE(frame.menuBar()->isVisible());

    for (int id : {ID_EDIT_MODE, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_FILE_EXIT, ID_PLAN_FRAME,
                   ID_INSERT_SWITCH, ID_ROOM_PROPERTIES, ID_ADD_ROOM})
        frame.RunCommand(id);
    EXPECT_FALSE(Model().IsEditMode());
    EXPECT_TRUE(m_prompts.dialogTitles.isEmpty());
    EXPECT_TRUE(frame.isVisible());

    // The keys of the menus and the window's close button do nothing either.
    for (const QKeySequence& keys : {QKeySequence(Qt::ALT | Qt::Key_D), QKeySequence(Qt::ALT | Qt::Key_B),
                                     QKeySequence(Qt::Key_F11), QKeySequence(Qt::ALT | Qt::Key_F4)})
        QTest::keySequence(&frame, keys);
    frame.close();
    EXPECT_TRUE(frame.isVisible());
    EXPECT_FALSE(Model().IsEditMode());
    EXPECT_TRUE(m_prompts.dialogTitles.isEmpty());

    // A hold on the plan is a tap in run mode: no designer menu.
    QTest::mouseClick(&frame.View(), Qt::RightButton, {}, QPoint(100, 100));
    EXPECT_EQ(m_prompts.menuCalls, 0);

    QTest::keySequence(&frame, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Q));
    EXPECT_FALSE(frame.isVisible()) << "the deliberate way out";
}

TEST_F(ScreenCommandsTest, TheWindowComesBackWhereItWasLeft)
{
    {
        CPlanApp app(Model());
        app.Startup();
        // Position first, then width and height. The app ends with the block, and the size has to
        // be stored by then.
        app.MainFrame()->setGeometry(40, 50, 500, 420);
    }
    FreshModel();
    CPlanApp app(Model());
    app.Startup();
    EXPECT_EQ(app.MainFrame()->size(), QSize(500, 420));
}

TEST_F(ScreenCommandsTest, AFirstWindowGivesTheProjectsFrameItsPixels)
{
    QTemporaryDir folder;
    const QString project = folder.filePath("panel.qvx");
    QFile file(project);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"0.1\" standalone=\"no\" ?>\n<config planbreite=\"480\" planhoehe=\"272\">\n"
               "    <raum name=\"Flur\" />\n</config>\n");
    // Closing writes out the buffered text before Startup reads the file.
    file.close();
    CPlanApp app(Model(), project);
    app.Startup();
    // The view is measured, not the window, because the menu bar needs height of its own. With 480
    // × 272 in the project, the plan is shown pixel for pixel.
    EXPECT_EQ(app.MainFrame()->View().size(), QSize(480, 272));
}

} // namespace
