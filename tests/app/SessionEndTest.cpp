#include "app/SessionEnd.h"
#include "app/MainFrame.h"
#include "app/PlanApp.h"
#include "model/Settings.h"
#include "project/ProjectDocument.h"
#include "project/RecoveryCopy.h"
#include "res/ResourceIds.h"
#include "tests/app/AppTestSupport.h"
#include "view/DesignerCommands.h"
#include "view/PlanView.h"

#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <csignal>

namespace {

const QByteArray kProject =
    "<?xml version=\"0.1\" standalone=\"no\" ?>\n<config>\n    <raum name=\"Bad\" />\n</config>\n";
const QString kOffer = QStringLiteral("Es gibt ungesicherte Änderungen an ");

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// How a run ends.
enum class Way
{
    Exit,    // "Beenden"
    Close,   // the window's close button
    Sigterm, // the service manager, kill
    Sighup,  // the terminal went away
    Sigint,  // Ctrl+C on the terminal
};

const char* WayName(Way way)
{
    const char* names[] = {"Beenden", "CloseButton", "SIGTERM", "SIGHUP", "SIGINT"};
    return names[int(way)];
}

int SignalOf(Way way)
{
    return way == Way::Sigterm ? SIGTERM : way == Way::Sighup ? SIGHUP : SIGINT;
}

class SessionEndTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(m_folder.isValid());
        m_path = m_folder.filePath(QStringLiteral("haus.qvx"));
        ASSERT_TRUE(WriteAll(m_path, kProject));
        WriteFileNameSetting(m_path);
    }

    std::unique_ptr<CPlanApp> Start()
    {
        auto app = std::make_unique<CPlanApp>(Model());
        app->Startup();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(app->MainFrame()));
        return app;
    }

    // One run with a designer change, ended the given way; an exit question is answered "Nein".
    // Returns the bytes "Speichern" would have written at the end.
    QByteArray RunWithAChange(Way way)
    {
        auto app = Start();
        CMainFrame& frame = *app->MainFrame();
        frame.OnEditMode();
        frame.View().Designer().AddRoom();
        EXPECT_TRUE(app->Document().IsModified());
        const QByteArray saved = app->Document().SaveText();
        m_prompts.messageAnswers.push_back(QMessageBox::No);
        End(*app, way);
        EXPECT_FALSE(frame.isVisible()) << WayName(way);
        return saved;
    }

    static void End(CPlanApp& app, Way way)
    {
        switch (way) {
        case Way::Exit:
            app.MainFrame()->RunCommand(ID_FILE_EXIT);
            break;
        case Way::Close:
            app.MainFrame()->close();
            break;
        default:
            std::raise(SignalOf(way));
            // Delivered through the event loop, as the program's own loop would deliver it.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !app.MainFrame()->isVisible(); })) << WayName(way);
            break;
        }
    }

    QTemporaryDir m_folder;
    QString m_path;
};

class SignalEnd : public SessionEndTest, public ::testing::WithParamInterface<Way>
{
};

// The signal ends the program without the question, and the next start offers back exactly
// what "Speichern" would have written; "Ja" opens it unsaved with an empty history, and it
// saves to those very bytes. The project file is never touched on the way.
TEST_P(SignalEnd, EndsWithoutTheQuestionAndTheNextStartOffersTheChangesBack)
{
    const QByteArray expected = RunWithAChange(GetParam());
    EXPECT_TRUE(m_prompts.messages.isEmpty()) << qPrintable(m_prompts.messages.join('\n'));
    EXPECT_EQ(ReadAll(m_path), kProject);
    EXPECT_EQ(ReadAll(RecoveryCopyPath(m_path)), expected);

    FreshModel();
    m_prompts.messages.clear();
    m_prompts.messageAnswers = {QMessageBox::Yes};
    auto app = Start();
    ASSERT_EQ(m_prompts.messages.size(), 1);
    EXPECT_TRUE(m_prompts.messages[0].startsWith(kOffer + m_path + " vom "))
        << qPrintable(m_prompts.messages[0]);
    EXPECT_TRUE(m_prompts.messages[0].endsWith(": wiederherstellen?"));
    EXPECT_EQ(Model().RoomCount(), 2);
    EXPECT_TRUE(app->Document().IsModified());
    EXPECT_EQ(app->Document().History().count(), 0);
    EXPECT_TRUE(app->MainFrame()->isWindowModified());
    EXPECT_EQ(ReadAll(m_path), kProject) << "a copy never overwrites the project by itself";
    EXPECT_EQ(app->Document().SaveText(), expected);
    ASSERT_TRUE(app->MainFrame()->RunCommand(ID_FILE_SAVE));
    EXPECT_EQ(ReadAll(m_path), expected);
    EXPECT_FALSE(QFile::exists(RecoveryCopyPath(m_path))) << "saved: nothing left to recover";
    app.reset();

    FreshModel();
    m_prompts.messages.clear();
    app = Start();
    EXPECT_TRUE(m_prompts.messages.isEmpty()) << "no offer after a save";
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalEnd, ::testing::Values(Way::Sigterm, Way::Sighup, Way::Sigint),
                         [](const auto& info) { return std::string(WayName(info.param)); });

TEST_F(SessionEndTest, NeinAtTheOfferDeletesTheCopyAndTheNextStartAsksNothing)
{
    RunWithAChange(Way::Sigterm);
    ASSERT_TRUE(QFile::exists(RecoveryCopyPath(m_path)));
    FreshModel();
    m_prompts.messageAnswers = {QMessageBox::No};
    auto app = Start();
    EXPECT_EQ(m_prompts.messages.size(), 1);
    EXPECT_EQ(Model().RoomCount(), 1);
    EXPECT_FALSE(app->Document().IsModified());
    EXPECT_FALSE(QFile::exists(RecoveryCopyPath(m_path)));
    app.reset();

    FreshModel();
    m_prompts.messages.clear();
    app = Start();
    EXPECT_TRUE(m_prompts.messages.isEmpty());
}

// "Nein" at the exit question gives the changes up: nothing to recover, at once or later.
TEST_F(SessionEndTest, NeinAtTheExitQuestionLeavesNoCopy)
{
    for (Way way : {Way::Exit, Way::Close}) {
        FreshModel();
        m_prompts.messages.clear();
        RunWithAChange(way);
        EXPECT_EQ(m_prompts.messages.size(), 1) << WayName(way);
        EXPECT_FALSE(QFile::exists(RecoveryCopyPath(m_path))) << WayName(way);
    }
}

TEST_F(SessionEndTest, ACopyIsWrittenAFewSecondsAfterTheLastChangeAndGoesWithTheSave)
{
    auto app = Start();
    CMainFrame& frame = *app->MainFrame();
    frame.OnEditMode();
    frame.View().Designer().AddRoom();
    EXPECT_FALSE(QFile::exists(RecoveryCopyPath(m_path))) << "not on the change itself";
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(RecoveryCopyPath(m_path)); }, 10000));
    EXPECT_EQ(ReadAll(RecoveryCopyPath(m_path)), app->Document().SaveText());
    app->Document().History().undo();
    EXPECT_FALSE(QFile::exists(RecoveryCopyPath(m_path))) << "undone to the saved state";
}

// The session manager asks the program to save its state before a logout: the copy is
// written, no question is asked, and the window keeps running until the session ends it.
TEST_F(SessionEndTest, TheSessionManagersCommitWritesTheCopyWithoutAQuestion)
{
    auto app = Start();
    CMainFrame& frame = *app->MainFrame();
    frame.OnEditMode();
    frame.View().Designer().AddRoom();
    // What the application's commitDataRequest signal runs.
    app->Session().CommitData();
    EXPECT_TRUE(m_prompts.messages.isEmpty());
    EXPECT_EQ(ReadAll(RecoveryCopyPath(m_path)), app->Document().SaveText());
}

// Each way of quitting stores where the window was, and the next start puts it there.
TEST_F(SessionEndTest, TheWindowComesBackWhereItWasAfterEveryWayOfQuitting)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    int step = 0;
    for (Way way : {Way::Exit, Way::Close, Way::Sigterm, Way::Sighup, Way::Sigint}) {
        FreshModel();
        auto app = Start();
        const QRect wanted(available.topLeft() + QPoint(30 + 10 * step, 40 + 5 * step),
                           QSize(300 + 20 * step, 260 + 10 * step));
        ++step;
        app->MainFrame()->setGeometry(wanted);
        ASSERT_TRUE(QTest::qWaitFor([&] { return app->MainFrame()->geometry() == wanted; }));
        End(*app, way);
        app.reset();

        FreshModel();
        app = Start();
        EXPECT_EQ(app->MainFrame()->geometry(), wanted) << WayName(way);
    }
}

// A window left on a larger screen than today's comes back inside today's, shrunk to fit.
TEST_F(SessionEndTest, ARememberedWindowLargerThanTheScreenIsShrunkToFit)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    {
        auto app = Start();
        app->MainFrame()->setGeometry(QRect(available.topLeft() + QPoint(200, 150), available.size() * 3));
        app->MainFrame()->RunCommand(ID_FILE_EXIT);
    }
    FreshModel();
    auto app = Start();
    // The window system's frame is not known before the window is shown; the window itself fits.
    const QRect restored = app->MainFrame()->geometry();
    EXPECT_TRUE(available.contains(restored))
        << restored.x() << "," << restored.y() << " " << restored.width() << "x" << restored.height();
}

} // namespace
