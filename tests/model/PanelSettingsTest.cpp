#include "model/NightWindow.h"
#include "model/Settings.h"

#include <QSettings>

#include <gtest/gtest.h>

namespace {

struct NightCase
{
    const char* name;
    const char* text;
    bool valid;
    // Times inside and outside the night, "HH:mm:ss".
    std::vector<const char*> inside;
    std::vector<const char*> outside;
};

void PrintTo(const NightCase& row, std::ostream* out)
{
    *out << row.name;
}

class NightWindowTest : public ::testing::TestWithParam<NightCase>
{
};

QTime At(const char* text)
{
    return QTime::fromString(QString::fromLatin1(text), QStringLiteral("HH:mm:ss"));
}

TEST_P(NightWindowTest, IsReadAndHoldsItsHours)
{
    const NightCase& row = GetParam();
    CNightWindow night;
    EXPECT_EQ(CNightWindow::Parse(QString::fromUtf8(row.text), night), row.valid);
    EXPECT_EQ(night.IsSet(), row.valid);
    for (const char* time : row.inside)
        EXPECT_TRUE(night.Contains(At(time))) << time;
    for (const char* time : row.outside)
        EXPECT_FALSE(night.Contains(At(time))) << time;
    if (row.valid) {
        CNightWindow again;
        ASSERT_TRUE(CNightWindow::Parse(night.Text(), again)) << night.Text().toStdString();
        EXPECT_EQ(again.Text(), night.Text());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NightWindowTest,
    ::testing::Values(NightCase{"AcrossMidnight",
                                "23:00-06:00",
                                true,
                                {"23:00:00", "23:59:59", "00:00:00", "05:59:59"},
                                {"06:00:00", "12:00:00", "22:59:59"}},
                      NightCase{"WithinOneDay",
                                "12:30-14:00",
                                true,
                                {"12:30:00", "13:59:59"},
                                {"12:29:59", "14:00:00", "00:00:00"}},
                      NightCase{"SpacesAndOneDigitHours", " 9:05 - 10:00 ", true, {"09:05:00"}, {"10:00:00"}},
                      NightCase{"UntilMidnight", "22:00-00:00", true, {"23:59:59"}, {"00:00:00", "21:59:59"}},
                      NightCase{"BeginningWhenItEndsIsNoNight", "23:00-23:00", false, {}, {"23:00:00"}},
                      NightCase{"AnHourPast23", "24:00-06:00", false, {}, {"00:00:00"}},
                      NightCase{"SixtyMinutes", "23:60-06:00", false, {}, {}},
                      NightCase{"OneTimeOnly", "23:00", false, {}, {}},
                      NightCase{"Seconds", "23:00:00-06:00:00", false, {}, {}},
                      NightCase{"Empty", "", false, {}, {"00:00:00"}},
                      NightCase{"Words", "nachts", false, {}, {}}));

class PanelSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }

    static QSettings Store()
    {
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

TEST_F(PanelSettingsTest, TheIdleReturnIsTwoMinutesInAKioskAndOffElseUntilOneIsStored)
{
    EXPECT_EQ(ReadIdleReturnSetting(true), 120);
    EXPECT_EQ(ReadIdleReturnSetting(false), 0);
    WriteIdleReturnSetting(0);
    EXPECT_EQ(ReadIdleReturnSetting(true), 0) << "a stored 0 turns it off in a kiosk too";
    WriteIdleReturnSetting(300);
    EXPECT_EQ(ReadIdleReturnSetting(false), 300);
    for (const char* bad : {"-5", "zwei", "86401", "", "1e3"}) {
        Put("heimkehr", QString::fromLatin1(bad));
        EXPECT_EQ(ReadIdleReturnSetting(true), 120) << bad;
        EXPECT_EQ(ReadIdleReturnSetting(false), 0) << bad;
    }
}

TEST_F(PanelSettingsTest, TheNightIsOffUntilAValidOneIsStored)
{
    EXPECT_FALSE(ReadNightSetting().IsSet());
    WriteNightSetting(CNightWindow(QTime(23, 0), QTime(6, 30)));
    EXPECT_EQ(Store().value("nacht").toString(), QStringLiteral("23:00-06:30"));
    EXPECT_EQ(ReadNightSetting().Text(), QStringLiteral("23:00-06:30"));
    WriteNightSetting(CNightWindow());
    EXPECT_FALSE(ReadNightSetting().IsSet());
    Put("nacht", QStringLiteral("abends"));
    EXPECT_FALSE(ReadNightSetting().IsSet());
}

} // namespace
