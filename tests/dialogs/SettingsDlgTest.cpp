#include "dialogs/SettingsDlg.h"
#include "app/PlanApp.h"
#include "dialogs/ControlId.h"
#include "model/HouseModel.h"
#include "project/ProjectDocument.h"
#include "res/ResourceIds.h"
#include "tests/support/ScriptedPrompts.h"
#include "view/CommandSet.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class SettingsDlgTest : public ::testing::Test
{
protected:
    // Runs "Einstellungen" the way the menu does, typing into the fields before pressing id.
    void RunSettings(const QString& timeout, const QString& tries, int button)
    {
        m_prompts.dialogScripts.push_back([=, this](QDialog& dialog) {
            auto* timeoutField = FindControl<QLineEdit>(dialog, IDC_SEND_TIMEOUT);
            auto* triesField = FindControl<QLineEdit>(dialog, IDC_SEND_TRIES);
            EXPECT_TRUE(timeoutField && triesField);
            if (!timeoutField || !triesField)
                return int(QDialog::Rejected);
            m_shownTimeout = timeoutField->text();
            m_shownTries = triesField->text();
            timeoutField->setText(timeout);
            triesField->setText(tries);
            FindControl<QPushButton>(dialog, button)->click();
            return dialog.result();
        });
        EXPECT_TRUE(m_commands.Dispatch(ID_SETTINGS));
    }

    CScriptedPrompts m_prompts;
    CHouseModel m_model;
    CPlanApp m_app{m_model};
    CCommandSet m_commands{m_model, m_app.Document().History()};
    bool m_bound = (m_app.BindCommands(m_commands), true);
    QString m_shownTimeout;
    QString m_shownTries;
};

TEST_F(SettingsDlgTest, OpensWithTheDefaultsOfAFreshStart)
{
    RunSettings(QStringLiteral("2000"), QStringLiteral("2"), IDCANCEL);
    EXPECT_EQ(m_prompts.dialogTitles, QStringList{QStringLiteral("Einstellungen")});
    EXPECT_EQ(m_shownTimeout, QStringLiteral("2000"));
    EXPECT_EQ(m_shownTries, QStringLiteral("2"));
}

struct SettingsCase
{
    const char* name;
    const char* timeout;
    const char* tries;
    int storedTimeout;
    int storedTries;
};

// GoogleTest prints this name in failure messages instead of the raw bytes of the row.
void PrintTo(const SettingsCase& row, std::ostream* out)
{
    *out << row.name;
}

class SettingsOkTest : public SettingsDlgTest, public ::testing::WithParamInterface<SettingsCase>
{
};

TEST_P(SettingsOkTest, OkStoresTheFieldsWithZeroTriesAsOne)
{
    const SettingsCase& row = GetParam();
    RunSettings(QString::fromLatin1(row.timeout), QString::fromLatin1(row.tries), IDOK);
    CHouseModel& model = m_model;
    EXPECT_EQ(model.m_sendTimeout.load(), row.storedTimeout);
    EXPECT_EQ(model.m_sendAttempts.load(), row.storedTries);
}

// Only the tries are raised from 0 to 1; a timeout of 0 stays 0. A cleared field counts as 0, so
// two empty fields store 0 and 1. "0100" is read as decimal 100, not as an octal number.
INSTANTIATE_TEST_SUITE_P(Fields, SettingsOkTest,
                         ::testing::Values(SettingsCase{"NewValues", "350", "5", 350, 5},
                                           SettingsCase{"ZeroTries", "2000", "0", 2000, 1},
                                           SettingsCase{"ZeroTimeout", "0", "2", 0, 2},
                                           SettingsCase{"BothCleared", "", "", 0, 1},
                                           SettingsCase{"LeadingZeros", "0100", "03", 100, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsDlgTest, TheDialogOpenedAgainShowsWhatOkStored)
{
    RunSettings(QStringLiteral("750"), QStringLiteral("0"), IDOK);
    // Cancelled, so this run serves only to note the fields: "1" appears although "0" was typed
    // before.
    RunSettings(QStringLiteral("750"), QStringLiteral("1"), IDCANCEL);
    EXPECT_EQ(m_shownTimeout, QStringLiteral("750"));
    EXPECT_EQ(m_shownTries, QStringLiteral("1"));
}

TEST_F(SettingsDlgTest, CancelAfterEditingLeavesBothSettings)
{
    RunSettings(QStringLiteral("10"), QStringLiteral("9"), IDCANCEL);
    CHouseModel& model = m_model;
    EXPECT_EQ(model.m_sendTimeout.load(), 2000);
    EXPECT_EQ(model.m_sendAttempts.load(), 2);
}

TEST(SettingsDlg, FieldsTakeDigitsOnlyAndNeverMoreThanAThirtyTwoBitNumber)
{
    CSettingsDlg dialog;
    dialog.show();
    auto* field = FindControl<QLineEdit>(dialog, IDC_SEND_TIMEOUT);
    ASSERT_NE(field, nullptr);
    field->clear();
    QTest::keyClicks(field, QStringLiteral("1a-2 3.x"));
    EXPECT_EQ(field->text(), QStringLiteral("123"));
    field->clear();
    // Fourteen nines are typed and nine are kept: 999999999 fits a signed 32-bit number, whose
    // largest value is 2147483647, while ten nines would not.
    QTest::keyClicks(field, QStringLiteral("99999999999999"));
    dialog.accept();
    EXPECT_EQ(dialog.m_sendTimeout, 999999999);
}

} // namespace
