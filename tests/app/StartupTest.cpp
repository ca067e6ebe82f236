#include "app/MainFrame.h"
#include "app/PlanApp.h"
#include "dialogs/ControlId.h"
#include "gateway/SendWorker.h"
#include "model/Settings.h"
#include "res/ResourceIds.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/GatewaySimulator.h"
#include "view/PlanView.h"

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

class StartupTest : public AppTest
{
};

// Counts the paint events the plan view handles.
class CPlanPaints : public QObject
{
public:
    // A filter on the application object sees the events of other objects too, so counting can
    // begin before the plan view exists.
    CPlanPaints() { qApp->installEventFilter(this); }
    ~CPlanPaints() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && qobject_cast<CPlanView*>(watched))
            ++m_count;
        // False lets the event go on to the view; true would swallow it and the plan would not be
        // painted.
        return false;
    }
    int m_count = 0;
};

TEST_F(StartupTest, AFirstStartShowsTheEmptyProjectThenTheConnectDialogWithAnEmptyField)
{
    bool frameShown = false;
    int rooms = -1;
    QString field = QStringLiteral("unset");
    m_prompts.dialogScripts.push_back([&](QDialog& dialog) {
        CHouseModel& model = Model();
        frameShown = dialog.parentWidget() && dialog.parentWidget()->isVisible();
        rooms = model.RoomCount();
        field = FindControl<QLineEdit>(dialog, IDC_CONNECT_ADDRESS)->text();
        FindControl<QPushButton>(dialog, IDCANCEL)->click();
        return dialog.result();
    });
    {
        CPlanApp app(Model());
        EXPECT_TRUE(app.Startup());
        EXPECT_EQ(m_prompts.dialogTitles, QStringList{QStringLiteral("Verbinden")});
        EXPECT_TRUE(frameShown);
        EXPECT_EQ(rooms, 0);
        EXPECT_TRUE(field.isEmpty());
        EXPECT_FALSE(Model().m_connected);
        EXPECT_TRUE(app.MainFrame()->isVisible());
    }
    // The key exists after the run, with the empty name written at exit.
    EXPECT_TRUE(Settings().contains(QStringLiteral("filename")));
    EXPECT_TRUE(StoredFileName().isEmpty());
}

TEST_F(StartupTest, WithAStoredFileNameTheProjectIsShownBeforeTheHandshakeAsks)
{
    const QString project = TestDataPath(QStringLiteral("app/two-rooms.qvx"));
    StoreFileName(project);
    int rooms = -1;
    bool frameShown = false;
    m_prompts.dialogScripts.push_back([&](QDialog& dialog) {
        rooms = Model().RoomCount();
        frameShown = dialog.parentWidget() && dialog.parentWidget()->isVisible();
        return int(QDialog::Rejected);
    });
    {
        CPlanApp app(Model());
        EXPECT_EQ(app.Document().GetFileName(), project) << "taken before the frame exists";
        EXPECT_EQ(app.MainFrame(), nullptr);
        app.Startup();
        EXPECT_TRUE(app.Worker()->IsRunning());
    }
    EXPECT_EQ(rooms, 2);
    EXPECT_TRUE(frameShown);
    EXPECT_EQ(StoredFileName(), project);
}

TEST_F(StartupTest, AProjectNamedOnTheCommandLineOpensAndBecomesTheCurrentFile)
{
    StoreFileName(TestDataPath(QStringLiteral("app/one-room.qvx")));
    const QString named = TestDataPath(QStringLiteral("app/two-rooms.qvx"));
    {
        CPlanApp app(Model(), named);
        app.Startup();
        EXPECT_EQ(Model().RoomCount(), 2);
        EXPECT_EQ(app.Document().GetFileName(), QFileInfo(named).absoluteFilePath());
    }
    EXPECT_EQ(StoredFileName(), QFileInfo(named).absoluteFilePath());
}

TEST_F(StartupTest, ACommandLineProjectThatDoesNotLoadFallsBackToTheLastProject)
{
    const QString last = TestDataPath(QStringLiteral("app/one-room.qvx"));
    StoreFileName(last);
    for (const QString& bad :
         {TestDataPath(QStringLiteral("app/broken.qvx")), QStringLiteral("no-such-file.qvx")}) {
        FreshModel();
        CPlanApp app(Model(), bad);
        app.Startup();
        EXPECT_EQ(Model().RoomCount(), 1) << bad.toStdString();
        EXPECT_EQ(app.Document().GetFileName(), last);
    }
}

TEST_F(StartupTest, AStoredAddressThatAnswersConnectsWithoutTheDialog)
{
    CGatewaySimulator gateway;
    ASSERT_TRUE(gateway.Start()) << gateway.Output();
    // The address must be stored before Startup(), which takes it from the settings in place of
    // asking.
    WriteGatewaySettings(gateway.AddressText(), QStringLiteral("FS20/"));
    CPlanApp app(Model());
    app.Startup();
    EXPECT_TRUE(m_prompts.dialogTitles.isEmpty());
    EXPECT_TRUE(Model().m_connected);
}

TEST_F(StartupTest, WhileTheHandshakeWaitsThePlanIsPaintedTheCursorIsBusyAndTheWindowStaysOpen)
{
    CGatewaySimulator gateway({"--silent"});
    ASSERT_TRUE(gateway.Start()) << gateway.Output();
    WriteGatewaySettings(gateway.AddressText(), QString());
    Model().m_sendTimeout = 1000;

    CPlanPaints paints;
    CPlanApp app(Model());
    bool checked = false;
    bool busyCursor = false;
    bool painted = false;
    bool closed = true;
    // The probe looks once the handshake has begun (its cursor is up), however long the
    // window took to come up on a loaded machine.
    QTimer probe;
    probe.setInterval(20);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        if (checked || !cursor)
            return;
        checked = true;
        busyCursor = cursor->shape() == Qt::WaitCursor;
        painted = paints.m_count > 0;
        closed = app.MainFrame() && app.MainFrame()->close();
    });
    probe.start();
    app.Startup();
    ASSERT_TRUE(checked) << "the wait handles timers and paint";
    EXPECT_TRUE(busyCursor);
    EXPECT_TRUE(painted);
    EXPECT_FALSE(closed);
    EXPECT_TRUE(app.MainFrame()->isVisible());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(m_prompts.dialogTitles, QStringList{QStringLiteral("Verbinden")});
}

TEST_F(StartupTest, TheStoredFileNameIsTakenAtConstructionAndWrittenBackAtExit)
{
    const QString stored = QDir::tempPath() + QStringLiteral("/gone/last.qvx");
    StoreFileName(stored);
    {
        CPlanApp app(Model());
        EXPECT_EQ(app.Document().GetFileName(), stored);
        app.Document().SetFileName(QStringLiteral("/elsewhere/other.qvx"));
    }
    EXPECT_EQ(StoredFileName(), QStringLiteral("/elsewhere/other.qvx"));
}

} // namespace
