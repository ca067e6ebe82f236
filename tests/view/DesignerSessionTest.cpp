#include "app/FileCommands.h"
#include "app/MainFrame.h"
#include "dialogs/ControlId.h"
#include "model/HouseModel.h"
#include "res/ResourceIds.h"
#include "tests/support/BmpFixtures.h"
#include "tests/support/RecordingPrompts.h"
#include "tests/support/TestProject.h"
#include "view/PlanView.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A whole designer session through the real frame and the plan's own input: rooms from the
// room menu, actors from the context menus (a right-button press is the hold), a drag, a
// copy, Save, and a fresh start on the saved file.
class DesignerSession : public ::testing::Test
{
protected:
    // Qt by default ends the application when its last window closes, and the test destroys one
    // frame before it shows the next.
    void SetUp() override { QApplication::setQuitOnLastWindowClosed(false); }
    void TearDown() override { m_frame.reset(); }

    // A new model and document, as a new run of the program has them.
    void FreshProject() { m_project = std::make_unique<CTestProject>(); }

    // The file name has to be in the model before this runs, as in the second half of the test,
    // since StartupLoad gets no path.
    void Start()
    {
        m_frame = std::make_unique<CMainFrame>(Model(), m_project->m_document);
        m_frame->FileCommands().StartupLoad();
        m_frame->show();
    }
    CPlanView& View() { return m_frame->View(); }

    // Lets queued commands (the empty-spot menu's choice) reach the view.
    static void Settle() { QCoreApplication::processEvents(); }

    // The click lands 5 pixels in from the top right corner, inside the area that opens the room
    // menu. The answer is queued first because the menu asks for it while the click is being
    // handled.
    void RoomMenu(int command)
    {
        m_prompts.menuAnswers.push_back(command);
        QTest::mouseClick(&View(), Qt::LeftButton, {}, QPoint(View().width() - 5, 5));
        Settle();
    }

    void Hold(QPoint point, int command)
    {
        m_prompts.menuAnswers.push_back(command);
        QTest::mouseClick(&View(), Qt::RightButton, {}, point);
        Settle();
    }

    // The dialog opens inside Hold, so its handler is set beforehand. The handler stays in
    // m_prompts after this returns and therefore captures copies. systemIndex is the zero-based
    // row of the combo box, one less than the system number the actor ends up with.
    void Insert(QPoint point, int command, const QString& name, const QString& address, int systemIndex)
    {
        m_prompts.onDialog = [=](QDialog& dialog) {
            FindControl<QLineEdit>(dialog, IDC_OBJ_NAME)->setText(name);
            FindControl<QLineEdit>(dialog, IDC_OBJ_ADDRESS)->setText(address);
            FindControl<QComboBox>(dialog, IDC_OBJ_SYSTEM)->setCurrentIndex(systemIndex);
            FindControl<QPushButton>(dialog, IDOK)->click();
        };
        Hold(point, command);
    }

    void Drag(QPoint from, QPoint to)
    {
        auto send = [this](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
            QMouseEvent event(type, at, View().mapToGlobal(at), button, buttons, Qt::NoModifier);
            QApplication::sendEvent(&View(), &event);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        // This first short move takes the pointer past the recogniser's slack, so the press
        // becomes a grab before the real move arrives.
        send(QEvent::MouseMove, from + QPoint(10, 10), Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }

    CHouseModel& Model() { return m_project->m_model; }

    CRecordingPrompts m_prompts;
    std::unique_ptr<CTestProject> m_project = std::make_unique<CTestProject>();
    std::unique_ptr<CMainFrame> m_frame;
};

} // namespace

TEST_F(DesignerSession, AHouseDrawnInEditModeComesBackAfterSavingAndStartingAgain)
{
    QTemporaryDir folder;
    const QString bulb = WriteTwoColourBmp(folder.path(), "bulb.bmp", 32, 32, Qt::yellow, Qt::yellow);
    const QString project = folder.filePath("haus.qvx");
    Start();
    m_frame->OnEditMode();

    RoomMenu(ID_ADD_ROOM);
    RoomMenu(ID_ADD_ROOM);
    RoomMenu(ID_VIEW_FIRST);
    ASSERT_EQ(Model().RoomCount(), 2);
    ASSERT_EQ(Model().m_currentRoom, 0);

    Insert(QPoint(20, 60), ID_INSERT_SWITCH, QStringLiteral("Licht"), QStringLiteral("5"), 1);
    Insert(QPoint(80, 60), ID_INSERT_SWITCH, QStringLiteral("Lampe"), QStringLiteral("6"), 2);
    Insert(QPoint(140, 60), ID_INSERT_DIMMER, QStringLiteral("Spot"), QStringLiteral("7"), 1);
    ASSERT_EQ(Model().Room(0).Actors().size(), 3u);

    m_prompts.openAnswers.push_back(bulb);
    m_prompts.onDialog = [](QDialog& dialog) {
        FindControl<QPushButton>(dialog, IDC_PIC_BROWSE)->click();
        FindControl<QPushButton>(dialog, IDOK)->click();
    };
    Hold(QPoint(25, 65), ID_OBJ_PICTURES);

    Drag(QPoint(85, 65), QPoint(85, 165));
    Hold(QPoint(25, 65), ID_COPY_FIRST + 1);

    m_project->m_document.SetFileName(project);
    m_frame->RunCommand(ID_FILE_SAVE);
    ASSERT_TRUE(QFile::exists(project));

    m_frame.reset();
    FreshProject();
    m_project->m_document.SetFileName(project);
    Start();

    ASSERT_EQ(Model().RoomCount(), 2);
    const CRoom& first = Model().Room(0);
    ASSERT_EQ(first.Actors().size(), 3u);
    // The loader builds the switches before the dimmers; here that is also the order made.
    struct Expected
    {
        QString name;
        ActorKind kind;
        QPoint position;
        int address;
        int system;
    };
    const Expected expected[] = {
        {QStringLiteral("Licht"), ActorKind::Switch, QPoint(20, 60), 5, 2},
        {QStringLiteral("Lampe"), ActorKind::Switch, QPoint(80, 160), 6, 3},
        {QStringLiteral("Spot"), ActorKind::Dimmer, QPoint(140, 60), 7, 2},
    };
    for (size_t i = 0; i < 3; ++i) {
        const CActor& actor = *first.Actors()[i];
        EXPECT_EQ(actor.m_name, expected[i].name);
        EXPECT_EQ(actor.m_kind, expected[i].kind) << i;
        EXPECT_EQ(QPoint(actor.m_x, actor.m_y), expected[i].position) << i;
        EXPECT_EQ(actor.FrameField(kFrameAddress), expected[i].address) << i;
        EXPECT_EQ(actor.System(), expected[i].system) << i;
    }
    EXPECT_EQ(first.Actors()[0]->m_picturePath[0], bulb);
    EXPECT_FALSE(first.Actors()[0]->m_picture[0].isNull());
    EXPECT_EQ(first.Actors()[2]->m_useButtons, 0);

    ASSERT_EQ(Model().Room(1).Actors().size(), 1u);
    const CActor& copy = *Model().Room(1).Actors()[0];
    EXPECT_EQ(copy.m_name, QStringLiteral("Kopie von Licht"));
    EXPECT_EQ(QPoint(copy.m_x, copy.m_y), QPoint(20, 60));
    EXPECT_EQ(copy.m_picturePath[0], bulb);
}
