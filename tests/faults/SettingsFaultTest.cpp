// A settings file that is corrupt or cannot be written must leave the program starting with
// empty values: no crash, and nothing half-read taken for a value.
#include "tests/support/HostileFiles.h"
#include "tests/support/MountedFolder.h"
#include "tests/support/TestEnvironment.h"

#include "model/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

#include <gtest/gtest.h>

namespace {

QString SettingsFolder()
{
    return TestConfigHome() + QStringLiteral("/QuorvelMobile");
}

QString SettingsFile()
{
    return SettingsFolder() + QStringLiteral("/QuorvelMobile.conf");
}

void RemoveSettings()
{
    QDir(SettingsFolder()).removeRecursively();
}

// QSettings keeps what it could not write in a cache of the process, so each run of the program
// below is a child process of its own, as a real start would be.
bool ReadsAllEmpty()
{
    QString fileName, address, systemList;
    const bool found = ReadFileNameSetting(fileName);
    ReadGatewaySettings(address, systemList);
    return !found && fileName.isEmpty() && address.isEmpty() && systemList.isEmpty();
}

void WriteAll()
{
    WriteFileNameSetting(QStringLiteral("/neu.qvx"));
    WriteGatewaySettings(QStringLiteral("127.0.0.1"), QStringLiteral("FS10/FS20/"));
}

struct CCorruptSettings
{
    const char* name;
    QByteArray content;
};

void PrintTo(const CCorruptSettings& row, std::ostream* out)
{
    *out << row.name;
}

const CCorruptSettings kCorruptSettings[] = {
    {"BinaryGarbage", QByteArray("\x00\xff\xfe[\x01\x02=\n\x00\x80", 10) + QByteArray(5000, '\xa5')},
    {"NoSectionAndNoEquals", "filename\nQ40ip\nsysteme\n"},
    {"ValuesOfOtherTypes",
     "[General]\nfilename=@ByteArray(\\0\\x1/x.qvx)\nsysteme=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\nQPoint)\n"
     "Q40ip=@Rect(1 2 3 4)\n"},
    {"ValuesLongerThanTheirReadSizes", "[General]\nfilename=" + QByteArray(128, 'f') + "\nsysteme=" +
                                           QByteArray(1024, 's') + "\nQ40ip=" + QByteArray(20, '1') + "\n"},
    {"ATenMebibyteLine", "[General]\nfilename=" + QByteArray(10 * 1024 * 1024, 'x') + "\n"},
};

class UnwritableSettings : public ::testing::Test
{
protected:
    void SetUp() override { RemoveSettings(); }
    void TearDown() override { RemoveSettings(); }
};

class CorruptSettingsFile : public UnwritableSettings, public ::testing::WithParamInterface<CCorruptSettings>
{
};

TEST_P(CorruptSettingsFile, IsReadAsEmptyValuesWithoutACrash)
{
    QDir().mkpath(SettingsFolder());
    QFile file(SettingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(GetParam().content);
    file.close();

    EXPECT_EQ(RunInChild([] { return ReadsAllEmpty() ? 0 : 1; }), 0);
}

INSTANTIATE_TEST_SUITE_P(Settings, CorruptSettingsFile, ::testing::ValuesIn(kCorruptSettings),
                         [](const auto& info) { return std::string(info.param.name); });

struct CUnreadableSettings
{
    const char* name;
    // Puts what stands at the settings file's place.
    std::function<void(const QString& path)> make;
    // What the earlier set-aside file already holds, if any.
    bool earlierSetAside = false;
};

void PrintTo(const CUnreadableSettings& row, std::ostream* out)
{
    *out << row.name;
}

const CUnreadableSettings kUnreadableSettings[] = {
    // Opening a FIFO that nobody writes would wait for ever, before any window.
    {"AFifo", [](const QString& path) { ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0); }},
    // Past the limit, however little of it is on disk: reading it would cost seconds and memory.
    {"OneByteOverTheLimit",
     [](const QString& path) {
         QFile file(path);
         ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         file.write("[General]\nfilename=/gross.qvx\n");
         ASSERT_TRUE(file.resize(kMaxSettingsFileSize + 1));
     }},
    {"AFolder", [](const QString& path) { ASSERT_TRUE(QDir().mkpath(path)); }},
    {"ALinkToADevice",
     [](const QString& path) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path)); }},
    {"ASecondOneBesideAnEarlierOne", [](const QString& path) { ASSERT_TRUE(QDir().mkpath(path)); }, true},
};

class UnreadableSettingsFile : public UnwritableSettings,
                               public ::testing::WithParamInterface<CUnreadableSettings>
{
};

// The child runs a start and a write, with its stderr in a file; an alarm ends a child that
// would block instead of hanging the suite.
TEST_P(UnreadableSettingsFile, IsSetAsideWithOneLineAndTheStartGoesOnWithTheDefaults)
{
    const QString path = SettingsFile();
    ASSERT_EQ(path, SettingsFilePath());
    QDir().mkpath(SettingsFolder());
    if (GetParam().earlierSetAside) {
        QFile earlier(path + QStringLiteral(".bad"));
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    GetParam().make(path);
    const QString errors = SettingsFolder() + QStringLiteral("/../stderr.txt");

    EXPECT_EQ(RunInChild([errors] {
                  alarm(10);
                  if (!std::freopen(QFile::encodeName(errors).constData(), "w", stderr))
                      return 2;
                  const bool empty = ReadsAllEmpty();
                  WriteAll();
                  std::fflush(stderr);
                  return empty ? 0 : 1;
              }),
              0);

    QFile lines(errors);
    ASSERT_TRUE(lines.open(QIODevice::ReadOnly));
    const QByteArray said = lines.readAll();
    EXPECT_EQ(said.count('\n'), 1) << said.constData();
    const QString aside =
        path + (GetParam().earlierSetAside ? QStringLiteral(".bad.2") : QStringLiteral(".bad"));
    EXPECT_TRUE(said.contains(QFile::encodeName(aside))) << said.constData();
    EXPECT_TRUE(QFileInfo(aside).isSymLink() || QFileInfo(aside).exists()) << "nothing is deleted";
    if (GetParam().earlierSetAside) {
        QFile earlier(path + QStringLiteral(".bad"));
        ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
        EXPECT_EQ(earlier.readAll(), "earlier");
    }
    // The writes made a sound file in its place, which the next start reads.
    EXPECT_TRUE(QFileInfo(path).isFile());
    EXPECT_EQ(RunInChild([] {
                  QString fileName;
                  return ReadFileNameSetting(fileName) && fileName == QStringLiteral("/neu.qvx") ? 0 : 1;
              }),
              0);
}

INSTANTIATE_TEST_SUITE_P(Settings, UnreadableSettingsFile, ::testing::ValuesIn(kUnreadableSettings),
                         [](const auto& info) { return std::string(info.param.name); });

// A file of exactly the limit is still the user's settings.
TEST_F(UnwritableSettings, AFileOfExactlyTheLimitIsRead)
{
    QDir().mkpath(SettingsFolder());
    QFile file(SettingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray head = "[General]\nfilename=/genau.qvx\n;";
    file.write(head + QByteArray(kMaxSettingsFileSize - head.size() - 1, 'x') + "\n");
    file.close();
    ASSERT_EQ(QFileInfo(SettingsFile()).size(), kMaxSettingsFileSize);

    EXPECT_EQ(RunInChild([] {
                  QString fileName;
                  return ReadFileNameSetting(fileName) && fileName == QStringLiteral("/genau.qvx") ? 0 : 1;
              }),
              0);
    EXPECT_FALSE(QFileInfo::exists(SettingsFile() + QStringLiteral(".bad")));
}

// Root writes through permission bits; a read-only bind mount of the settings folder stops
// every write. Writing then fails quietly and the stored file stays as it was.
TEST_F(UnwritableSettings, AReadOnlySettingsFolderTakesWritesAndKeepsTheStoredFile)
{
    ASSERT_EQ(RunInChild([] {
                  WriteFileNameSetting(QStringLiteral("/alt.qvx"));
                  return 0;
              }),
              0);
    QFile stored(SettingsFile());
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    const QByteArray before = stored.readAll();
    stored.close();
    {
        CMountedFolder view = CMountedFolder::ReadOnlyView(SettingsFolder(), SettingsFolder());
        if (!view.Mounted())
            GTEST_SKIP() << "read-only settings test skipped: " << view.Reason().toStdString();
        EXPECT_EQ(RunInChild([] {
                      WriteAll();
                      QString fileName;
                      return ReadFileNameSetting(fileName) ? 0 : 1;
                  }),
                  0);
    }
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), before);
}

} // namespace
