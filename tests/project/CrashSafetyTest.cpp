#include "project/ActorStateFile.h"
#include "project/ProjectFile.h"
#include "project/RecoveryCopy.h"

#include <QDir>
#include <QFile>

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <random>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kRuns = 1000;

// Generation n of what a running program keeps writing: every actor at value n % 256 in the
// state file, and a project of 1 + n % 40 rooms in the recovery copy, so a file holding parts
// of two generations cannot pass for one.
CActorStates StatesOf(int n)
{
    CActorStates states;
    for (uint16_t address = 0; address < 200; ++address)
        states[CActorKey{QStringLiteral("10.0.0.1"), 2, 1, 1, address}] =
            CRememberedState{n % 256, ActorState::Confirmed, n + 1, n + 1};
    return states;
}

QByteArray ProjectOf(int n)
{
    QByteArray text = "<?xml version=\"0.1\" standalone=\"no\" ?>\n<config>\n";
    for (int room = 0; room <= n % 40; ++room)
        text += "    <raum name=\"Raum " + QByteArray::number(n) + "\" />\n";
    return text + "</config>\n";
}

// The child: writes generation after generation until it is killed.
[[noreturn]] void WriteForever(const QString& statePath, const QString& project, int first)
{
    for (int n = first;; ++n) {
        WriteActorStateFile(statePath, StatesOf(n));
        WriteRecoveryCopy(project, ProjectOf(n));
    }
}

// Both files read whole as one generation each, the one before the run or one written in it.
void ExpectWhole(const QString& statePath, const QString& project, int run)
{
    QFile stateFile(statePath);
    ASSERT_TRUE(stateFile.open(QIODevice::ReadOnly)) << "run " << run;
    CActorStates states;
    QString reason;
    ASSERT_TRUE(ParseActorStates(stateFile.readAll(), states, reason))
        << "run " << run << ": " << qPrintable(reason);
    ASSERT_EQ(states.size(), 200u);
    const int value = states.begin()->second.value;
    for (const auto& entry : states)
        ASSERT_EQ(entry.second.value, value) << "run " << run;

    QFile copy(RecoveryCopyPath(project));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly)) << "run " << run;
    const QByteArray text = copy.readAll();
    std::unique_ptr<TiXmlDocument> document;
    ASSERT_TRUE(ParseProjectText(text, document)) << "run " << run;
    ASSERT_TRUE(text.endsWith("</config>\n")) << "run " << run;
}

// A program killed with SIGKILL at any moment of its writes leaves each file as it was before
// the write or as the write made it, never a part: both are replaced in one rename.
TEST(CrashSafety, FilesWrittenWhileTheProgramIsKilledAtRandomAlwaysReadWhole)
{
    const QString statePath = ActorStateFilePath();
    const QString project = QDir::temp().filePath(QStringLiteral("crash-safety.qvx"));
    ASSERT_TRUE(WriteActorStateFile(statePath, StatesOf(0)));
    ASSERT_TRUE(WriteRecoveryCopy(project, ProjectOf(0)));

    std::mt19937 random(7);
    std::uniform_int_distribution<int> delayUs(0, 4000);
    // Every tenth run lives long enough for whole writes, also in a sanitizer build, where one
    // write with its flush can take longer than the short runs last.
    std::uniform_int_distribution<int> longDelayUs(0, 50000);
    int changed = 0;
    int last = 0;
    for (int run = 1; run <= kRuns; ++run) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            WriteForever(statePath, project, run * 1000);
        usleep(useconds_t(run % 10 == 0 ? longDelayUs(random) : delayUs(random)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ExpectWhole(statePath, project, run);
        if (HasFatalFailure())
            return;
        QFile stateFile(statePath);
        stateFile.open(QIODevice::ReadOnly);
        CActorStates states;
        QString reason;
        ParseActorStates(stateFile.readAll(), states, reason);
        changed += states.begin()->second.value != last;
        last = states.begin()->second.value;
    }
    // Writes got done before some kills: the runs saw new files, not only the first ones.
    EXPECT_GT(changed, 0);
    // What the writes leave behind besides the files: QSaveFile's temporary files of killed
    // writes are the only rest, and they never take a file's name.
    RemoveRecoveryCopy(project);
}

} // namespace
