// A settings file that is corrupt or cannot be written must leave the program starting with
// empty values: no crash, and nothing half-read taken for a value.
#include "tests/support/HostileFiles.h"
#include "tests/support/MountedFolder.h"
#include "tests/support/TestEnvironment.h"

#include "model/Settings.h"

#include <QDir>
#include <QFile>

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

// A folder where the settings file should be: it can be neither read nor written.
TEST_F(UnwritableSettings, AFolderInPlaceOfTheFileTakesWritesAndTheNextStartReadsEmptyValues)
{
    QDir().mkpath(SettingsFile());

    EXPECT_EQ(RunInChild([] {
                  WriteAll();
                  return 0;
              }),
              0);
    EXPECT_EQ(RunInChild([] { return ReadsAllEmpty() ? 0 : 1; }), 0);
    EXPECT_TRUE(QFileInfo(SettingsFile()).isDir());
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
