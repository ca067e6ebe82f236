#include "model/Settings.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

class SettingsTest : public ::testing::Test
{
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }

    static QSettings Store()
    {
        // QSettings can be neither copied nor moved, so this return relies on C++17 building the
        // object directly in the caller.
        return QSettings(QSettings::NativeFormat, QSettings::UserScope, "QuorvelMobile", "QuorvelMobile");
    }

    static void Clear()
    {
        QSettings settings = Store();
        settings.clear();
        settings.sync();
    }

    static void Put(const char* name, const QString& value)
    {
        QSettings settings = Store();
        settings.setValue(name, value);
        settings.sync();
    }
};

TEST_F(SettingsTest, TheValuesLiveInTheUsersConfigurationFolder)
{
    WriteGatewaySettings("127.0.0.1", "FS20/FS10/");
    EXPECT_TRUE(QFile::exists(TestConfigHome() + "/QuorvelMobile/QuorvelMobile.conf"));
    QString address;
    QString systems;
    ReadGatewaySettings(address, systems);
    EXPECT_EQ(address, "127.0.0.1");
    EXPECT_EQ(systems, "FS20/FS10/");
}

TEST_F(SettingsTest, NothingStoredLeavesEverythingEmpty)
{
    QString address;
    QString systems;
    QString fileName;
    ReadGatewaySettings(address, systems);
    EXPECT_FALSE(ReadFileNameSetting(fileName));
    EXPECT_TRUE(address.isEmpty());
    EXPECT_TRUE(systems.isEmpty());
    EXPECT_TRUE(fileName.isEmpty());
}

TEST_F(SettingsTest, WithoutASystemListTheAddressIsNotRead)
{
    Put("Q40ip", "127.0.0.9");
    // The marker text tells an untouched string from one that was emptied.
    QString address = "kept";
    QString systems;
    ReadGatewaySettings(address, systems);
    EXPECT_EQ(address, "kept");
}

// A value longer than its read size counts as missing and leaves the string as it was.
TEST_F(SettingsTest, ValuesLongerThanTheirReadSizeCountAsMissing)
{
    struct Case
    {
        const char* name;
        const char* value;
        int length;
        bool read;
    };
    const Case cases[] = {
        {"filename at its limit", "filename", kFileNameReadLimit, true},
        {"filename one too long", "filename", kFileNameReadLimit + 1, false},
        {"address at its limit", "Q40ip", kAddressReadLimit, true},
        {"address one too long", "Q40ip", kAddressReadLimit + 1, false},
        {"system list at its limit", "systeme", kSystemListReadLimit, true},
        {"system list one too long", "systeme", kSystemListReadLimit + 1, false},
    };
    for (const Case& c : cases) {
        Clear();
        const QString value(c.length, QLatin1Char('a'));
        // The address is read only after a valid system list. Without this short one, the address
        // case at its limit would fail for the wrong reason.
        if (QByteArray(c.value) == "Q40ip")
            Put("systeme", "FS20/");
        Put(c.value, value);
        QString fileName = "before";
        QString address = "before";
        QString systems = "before";
        // Both reads run in every case, and the strings alone show the outcome. The one belonging
        // to the tested key is picked below.
        ReadFileNameSetting(fileName);
        ReadGatewaySettings(address, systems);
        const QString& got = QByteArray(c.value) == "filename" ? fileName
                             : QByteArray(c.value) == "Q40ip"  ? address
                                                               : systems;
        EXPECT_EQ(got, c.read ? value : QString("before")) << c.name;
    }
}

TEST_F(SettingsTest, ATooLongSystemListLeavesTheAddressUnreadToo)
{
    Put("systeme", QString(kSystemListReadLimit + 1, QLatin1Char('s')));
    Put("Q40ip", "127.0.0.2");
    QString address;
    QString systems;
    ReadGatewaySettings(address, systems);
    EXPECT_TRUE(address.isEmpty());
    EXPECT_TRUE(systems.isEmpty());
}

TEST_F(SettingsTest, AnEmptyFileNameIsWrittenAsAnEmptyValue)
{
    Put("filename", "/old/house.qvx");
    // Writing a null string keeps the key with an empty value, which replaces the old path.
    // Reading it back then reports false and leaves the caller's string alone, just as if nothing
    // were stored.
    WriteFileNameSetting(QString());
    QSettings settings = Store();
    ASSERT_TRUE(settings.contains("filename"));
    EXPECT_EQ(settings.value("filename").toString(), QString());
    QString fileName = "kept";
    EXPECT_FALSE(ReadFileNameSetting(fileName));
    EXPECT_EQ(fileName, "kept");
}

TEST_F(SettingsTest, FileNamesWithAnyCharactersComeBackAsWritten)
{
    // Commas, semicolons, quotes and a leading @ have a meaning of their own in the settings file,
    // the euro sign lies outside Latin-1, and 42 could pass for a number.
    for (const QString& name : {QStringLiteral("/home/a,b/Haus, neu.qvx"), QStringLiteral("@Variant(x).qvx"),
                                QString::fromUtf8("/home/jürgen/€ \"Haus\";#1.qvx"), QStringLiteral("42")}) {
        WriteFileNameSetting(name);
        QString read;
        ASSERT_TRUE(ReadFileNameSetting(read)) << name.toStdString();
        EXPECT_EQ(read, name);
    }
}

} // namespace

namespace {

TEST_F(SettingsTest, TheWebRemoteIsOffOnItsDefaultPortUntilSwitchedOn)
{
    EXPECT_FALSE(ReadWebRemoteSetting());
    EXPECT_EQ(ReadWebRemotePortSetting(), kDefaultWebRemotePort);
    WriteWebRemoteSetting(true);
    WriteWebRemotePortSetting(9001);
    EXPECT_TRUE(ReadWebRemoteSetting());
    EXPECT_EQ(ReadWebRemotePortSetting(), 9001);
    // Only what this program writes counts; anything else is the safe default.
    for (const char* bad : {"0", "70000", "-1", "x"}) {
        Put("fernbedienungport", QString::fromLatin1(bad));
        EXPECT_EQ(ReadWebRemotePortSetting(), kDefaultWebRemotePort) << bad;
    }
    Put("fernbedienung", QStringLiteral("yes"));
    EXPECT_FALSE(ReadWebRemoteSetting());
}

} // namespace
