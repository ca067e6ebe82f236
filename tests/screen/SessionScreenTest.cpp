#include "app/MainFrame.h"
#include "app/PlanApp.h"
#include "model/HouseModel.h"
#include "model/Settings.h"
#include "project/ActorStateFile.h"
#include "project/ProjectDocument.h"
#include "project/RecoveryCopy.h"
#include "res/ResourceIds.h"
#include "tests/screen/VirtualDisplay.h"
#include "tests/support/ScriptedPrompts.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

namespace {

const QByteArray kProject =
    "<?xml version=\"0.1\" standalone=\"no\" ?>\n<config>\n    <raum name=\"Bad\" />\n</config>\n";

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class SessionScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("QuorvelMobile"),
                  QStringLiteral("QuorvelMobile"))
            .clear();
        QDir(StateFolder()).removeRecursively();
        QApplication::setQuitOnLastWindowClosed(false);
        ASSERT_TRUE(m_folder.isValid());
        m_path = m_folder.filePath(QStringLiteral("haus.qvx"));
        QFile file(m_path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kProject);
        file.close();
        WriteFileNameSetting(m_path);
    }

    QTemporaryDir m_folder;
    QString m_path;
    CScriptedPrompts m_prompts;
};

// On a real X server: however the window is left, the next start puts it where it was.
TEST_F(SessionScreen, TheWindowComesBackWhereItWasAfterEveryWayOfQuitting)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const char* ways[] = {"Beenden", "CloseButton", "SIGTERM"};
    for (int way = 0; way < 3; ++way) {
        const QRect wanted(available.topLeft() + QPoint(20 + 15 * way, 30 + 10 * way),
                           QSize(320 + 20 * way, 240));
        {
            CHouseModel model;
            model.m_sendTimeout = 50;
            CPlanApp app(model);
            app.Startup();
            CMainFrame& frame = *app.MainFrame();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
            frame.setGeometry(wanted);
            ASSERT_TRUE(QTest::qWaitFor([&] { return frame.geometry() == wanted; })) << ways[way];
            if (way == 0)
                frame.RunCommand(ID_FILE_EXIT);
            else if (way == 1)
                frame.close();
            else
                std::raise(SIGTERM);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !frame.isVisible(); })) << ways[way];
        }
        CHouseModel model;
        model.m_sendTimeout = 50;
        CPlanApp app(model);
        app.Startup();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(app.MainFrame()));
        EXPECT_EQ(app.MainFrame()->geometry(), wanted) << ways[way];
    }
}

// The X server goes away under the program (a logout, a crashed server): Qt ends the process
// from its event loop. The designer's change is there to be offered back all the same, byte
// for byte as "Speichern" would have written it.
TEST_F(SessionScreen, AVanishedXServerLeavesTheUnsavedChangesToRecover)
{
    auto display = std::make_unique<CVirtualDisplay>();
    ASSERT_TRUE(display->Start({QSize(640, 480)})) << qPrintable(display->Error());
    const QString expected = m_folder.filePath(QStringLiteral("expected.qvx"));
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display->Name());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(QUORVEL_SESSION_PROBE_PATH), {m_path, expected});
    ASSERT_TRUE(probe.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return probe.readAllStandardOutput().contains("ready") || probe.state() == QProcess::NotRunning;
        },
        20000));
    ASSERT_EQ(probe.state(), QProcess::Running) << probe.readAllStandardError().constData();
    EXPECT_FALSE(QFile::exists(RecoveryCopyPath(m_path))) << "the change is younger than the quiet time";

    display.reset();
    ASSERT_TRUE(probe.waitForFinished(20000));
    const QByteArray errors = probe.readAllStandardError();
    EXPECT_NE(probe.exitCode(), 0) << errors.constData();
    EXPECT_TRUE(errors.contains("X11 connection broke")) << errors.constData();
    EXPECT_EQ(ReadAll(m_path), kProject) << "the project itself is not touched";
    ASSERT_TRUE(FindRecoveryCopy(m_path)) << errors.constData();
    EXPECT_EQ(ReadAll(RecoveryCopyPath(m_path)), ReadAll(expected));
}

} // namespace
