#include "project/ActorStateFile.h"
#include "project/ActorStateKeeper.h"
#include "tests/support/TestProject.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

const QByteArray kHeader = "QuorvelMobile actor states 1\n";
const QByteArray kEntry = "192.168.0.5 2 11 11 1 255 confirmed 1700000000000 1700000005000\n";

CActorKey Lamp()
{
    return CActorKey{QStringLiteral("192.168.0.5"), 2, 11, 11, 1};
}

// Runs the event loop until done holds or five seconds have passed.
template <typename Done> bool WaitFor(Done done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 5000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

TEST(ActorStateFile, WhatIsWrittenReadsBackTheSame)
{
    CActorStates entries;
    entries[Lamp()] = CRememberedState{255, ActorState::Confirmed, 1700000000000, 1700000005000};
    // A gateway address typed with odd characters still makes one field.
    entries[CActorKey{QStringLiteral("gw 1%ä"), 11, 0, 65535, 7}] =
        CRememberedState{0, ActorState::Reachable, 0, 5};
    const QByteArray bytes = FormatActorStates(entries);
    EXPECT_EQ(bytes, kHeader + kEntry + "gw%201%25%C3%A4 11 0 65535 7 0 reachable 0 5\nend 2\n");
    CActorStates read;
    QString reason;
    ASSERT_TRUE(ParseActorStates(bytes, read, reason)) << qPrintable(reason);
    EXPECT_EQ(read, entries);
}

struct BadFileCase
{
    const char* name;
    QByteArray bytes;
};

class BadStateFile : public ::testing::TestWithParam<BadFileCase>
{
};

TEST_P(BadStateFile, IsIgnoredAsAWhole)
{
    CActorStates read;
    read[Lamp()] = CRememberedState{};
    const CActorStates before = read;
    QString reason;
    EXPECT_FALSE(ParseActorStates(GetParam().bytes, read, reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(read, before);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadStateFile,
    ::testing::Values(
        BadFileCase{"Empty", ""}, BadFileCase{"HeaderOnly", kHeader},
        BadFileCase{"CutInTheEntry", kHeader + kEntry.left(20)},
        BadFileCase{"CutBeforeTheEnd", kHeader + kEntry},
        BadFileCase{"EndWithoutNewline", kHeader + kEntry + "end 1"},
        BadFileCase{"CountTooSmall", kHeader + kEntry + "end 0\n"},
        BadFileCase{"CountTooLarge", kHeader + kEntry + "end 2\n"},
        BadFileCase{"AfterTheEnd", kHeader + "end 0\n" + kEntry},
        BadFileCase{"OtherHeader", "QuorvelMobile actor states 2\nend 0\n"},
        BadFileCase{"WindowsLineEnds", "QuorvelMobile actor states 1\r\nend 0\r\n"},
        BadFileCase{"LetterForNumber", kHeader + "192.168.0.5 2 x 11 1 255 confirmed 1 1\nend 1\n"},
        BadFileCase{"NegativeNumber", kHeader + "192.168.0.5 2 -1 11 1 255 confirmed 1 1\nend 1\n"},
        BadFileCase{"SignedNumber", kHeader + "192.168.0.5 +2 11 11 1 255 confirmed 1 1\nend 1\n"},
        BadFileCase{"RadioNumberTooLarge", kHeader + "192.168.0.5 65536 11 11 1 255 confirmed 1 1\nend 1\n"},
        BadFileCase{"ValueTooLarge", kHeader + "192.168.0.5 2 11 11 1 256 confirmed 1 1\nend 1\n"},
        BadFileCase{"HugeNumber",
                    kHeader + "192.168.0.5 2 11 11 1 255 confirmed 1 99999999999999999999\nend 1\n"},
        BadFileCase{"UnknownState", kHeader + "192.168.0.5 2 11 11 1 255 on 1 1\nend 1\n"},
        BadFileCase{"ConfirmedNeverCommanded", kHeader + "192.168.0.5 2 11 11 1 255 confirmed 0 1\nend 1\n"},
        BadFileCase{"CommandedAfterHeardOf", kHeader + "192.168.0.5 2 11 11 1 255 confirmed 9 1\nend 1\n"},
        BadFileCase{"FieldMissing", kHeader + "192.168.0.5 2 11 11 1 255 confirmed 1\nend 1\n"},
        BadFileCase{"FieldTooMany", kHeader + "192.168.0.5 2 11 11 1 255 confirmed 1 1 1\nend 1\n"},
        BadFileCase{"DoubleBlank", kHeader + "192.168.0.5  2 11 11 1 255 confirmed 1 1\nend 1\n"},
        BadFileCase{"SameActorTwice", kHeader + kEntry + kEntry + "end 2\n"},
        BadFileCase{"GatewayNotEncoded", kHeader + "gw\t1 2 11 11 1 255 confirmed 1 1\nend 1\n"},
        BadFileCase{"GatewayNotUtf8", kHeader + "%FF 2 11 11 1 255 confirmed 1 1\nend 1\n"},
        BadFileCase{"NulInside",
                    kHeader + QByteArray("192.168.0.5\0 2 11 11 1 255 confirmed 1 1\nend 1\n", 46)},
        BadFileCase{"OverTheSizeLimit", kHeader + QByteArray(kMaxStateFileSize, '#') + "\nend 0\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ActorStateFile, MoreActorsThanTheLimitKeepTheOnesHeardOfLast)
{
    CActorStates entries;
    for (int i = 0; i < kMaxRememberedActors + 5; ++i)
        entries[CActorKey{QStringLiteral("10.0.0.1"), 2, 0, 0, uint16_t(i)}] =
            CRememberedState{1, ActorState::Confirmed, i + 1, i + 1};
    CActorStates read;
    QString reason;
    ASSERT_TRUE(ParseActorStates(FormatActorStates(entries), read, reason)) << qPrintable(reason);
    ASSERT_EQ(read.size(), size_t(kMaxRememberedActors));
    EXPECT_EQ(read.begin()->first.address, 5);
}

// A file in the place of the state file that is no file of ours, from the disk: one line on
// stderr, nothing read. A missing file is a first start: no word.
TEST(ActorStateFile, AFileThatIsNotOneIsReportedInOneLine)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("actor-states");
    const auto stderrOf = [&path] {
        CActorStates entries;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(ReadActorStateFile(path, entries));
        EXPECT_TRUE(entries.empty());
        return testing::internal::GetCapturedStderr();
    };
    EXPECT_EQ(stderrOf(), "");

    ASSERT_TRUE(WriteFile(path, kHeader + kEntry));
    const std::string cut = stderrOf();
    EXPECT_EQ(std::count(cut.begin(), cut.end(), '\n'), 1) << cut;
    EXPECT_NE(cut.find("actor-states"), std::string::npos) << cut;

    ASSERT_TRUE(WriteFile(path, QByteArray(kMaxStateFileSize + 1, 'x')));
    const std::string huge = stderrOf();
    EXPECT_EQ(std::count(huge.begin(), huge.end(), '\n'), 1) << huge;

    ASSERT_TRUE(QFile::remove(path));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    EXPECT_NE(stderrOf(), "");
}

TEST(ActorStateFile, TheFolderFollowsXdgStateHomeWhenItIsAbsolute)
{
    const QByteArray saved = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", "/somewhere/state");
    EXPECT_EQ(StateFolder(), QStringLiteral("/somewhere/state/QuorvelMobile"));
    for (const char* ignored : {"", "relative/state"}) {
        qputenv("XDG_STATE_HOME", ignored);
        EXPECT_EQ(StateFolder(), QDir::homePath() + QStringLiteral("/.local/state/QuorvelMobile")) << ignored;
    }
    qputenv("XDG_STATE_HOME", saved);
}

TEST(ActorStateKeeper, WritesWhatTheWorkerRecordedFromTheEventLoopAndKeepsAnotherInstancesEntries)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("state/actor-states");
    CActorStateStore other;
    other.RecordCommand(CActorKey{QStringLiteral("10.0.0.9"), 1, 1, 1, 1}, 7, 50);
    ASSERT_TRUE(WriteActorStateFile(path, other.Entries()));

    CActorStateStore store;
    CActorStateKeeper keeper(store, path);
    store.RecordCommand(Lamp(), kSwitchOn, 100);
    // Recorded, not written: that waits for the event loop.
    CActorStates onDisk;
    ASSERT_TRUE(ReadActorStateFile(path, onDisk));
    EXPECT_EQ(onDisk.size(), 1u);
    ASSERT_TRUE(WaitFor([&] { return ReadActorStateFile(path, onDisk) && onDisk.size() == 2; }));
    EXPECT_EQ(onDisk[Lamp()].value, kSwitchOn);
    EXPECT_EQ(onDisk[(CActorKey{QStringLiteral("10.0.0.9"), 1, 1, 1, 1})].value, 7);
    // The folder made for the file is the user's alone.
    EXPECT_EQ(QFile::permissions(folder.filePath("state")) & (QFile::ReadOther | QFile::ReadGroup), 0);
}

TEST(ActorStateKeeper, ARecordLeftAtTheEndIsWrittenWhenTheKeeperGoes)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("actor-states");
    CActorStateStore store;
    {
        CActorStateKeeper keeper(store, path);
        store.RecordStatus(Lamp(), 0, ActorState::Reachable, 100);
    }
    CActorStates onDisk;
    ASSERT_TRUE(ReadActorStateFile(path, onDisk));
    EXPECT_EQ(onDisk[Lamp()].state, ActorState::Reachable);
}

// Both are the same lamp on the wall: the designer's copy shows what the original shows, and
// a project loaded later with the lamp in it as well.
TEST(ActorStateStore, ACopyAndALoadShowWhatIsRememberedOfTheSameAddress)
{
    CTestProject project;
    project.m_model.m_actorStates.RecordCommand(Lamp(), kSwitchOn, 100);
    ASSERT_TRUE(
        project.m_document.LoadText("<config><raum name=\"A\"><schalter name=\"L\">"
                                    "<q40actor ip=\"192.168.0.5\" system=\"2\" hc=\"11\" hc2=\"11\" "
                                    "address=\"1\" /></schalter><schalter name=\"M\"><q40actor "
                                    "ip=\"192.168.0.5\" system=\"2\" hc=\"11\" hc2=\"11\" address=\"2\" />"
                                    "</schalter></raum></config>"));
    CRoom& room = project.m_model.Room(0);
    const std::shared_ptr<CActor> lamp = room.Actors()[0];
    EXPECT_EQ(lamp->m_state.load(), ActorState::Assumed);
    EXPECT_EQ(lamp->m_confirmedValue.load(), kSwitchOn);
    // Another address: nothing remembered, the start as ever.
    EXPECT_EQ(room.Actors()[1]->m_state.load(), ActorState::Initial);
    EXPECT_EQ(room.Actors()[1]->m_confirmedValue.load(), kSwitchOff);
    const std::shared_ptr<CActor> copy = project.m_document.CopyActorTo(*lamp, room);
    EXPECT_EQ(copy->m_state.load(), ActorState::Assumed);
    EXPECT_EQ(copy->m_confirmedValue.load(), kSwitchOn);
}

} // namespace
