#include "dialogs/PanelDlg.h"
#include "app/PlanApp.h"
#include "dialogs/ControlId.h"
#include "model/HouseModel.h"
#include "model/Settings.h"
#include "project/ProjectDocument.h"
#include "res/ResourceIds.h"
#include "tests/support/ScriptedPrompts.h"
#include "view/CommandSet.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTimeEdit>

#include <gtest/gtest.h>

namespace {

// What the dialog showed when it opened.
struct CShown
{
    QString idle;
    bool night = false;
    bool timesEnabled = false;
    QTime from;
    QTime to;
};

class PanelDlgTest : public ::testing::Test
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

    // Runs "Heimkehr und Nacht..." as the menu does: notes what it shows, lets work change the
    // fields, then presses button when it is enabled.
    void Run(const std::function<void(QDialog&)>& work, int button, bool* okEnabled = nullptr)
    {
        m_prompts.dialogScripts.push_back([=, this](QDialog& dialog) {
            auto* idle = FindControl<QSpinBox>(dialog, IDC_PANEL_IDLE);
            auto* night = FindControl<QCheckBox>(dialog, IDC_PANEL_NIGHT);
            auto* from = FindControl<QTimeEdit>(dialog, IDC_PANEL_NIGHT_FROM);
            auto* to = FindControl<QTimeEdit>(dialog, IDC_PANEL_NIGHT_TO);
            EXPECT_TRUE(idle && night && from && to);
            if (!idle || !night || !from || !to)
                return int(QDialog::Rejected);
            m_shown = {idle->text(), night->isChecked(), from->isEnabled(), from->time(), to->time()};
            work(dialog);
            auto* pressed = FindControl<QPushButton>(dialog, button);
            if (okEnabled)
                *okEnabled = FindControl<QPushButton>(dialog, IDOK)->isEnabled();
            if (pressed->isEnabled())
                pressed->click();
            else
                dialog.reject();
            return dialog.result();
        });
        EXPECT_TRUE(m_commands.Dispatch(ID_PANEL));
    }

    static void Set(QDialog& dialog, int idle, bool night, QTime from, QTime to)
    {
        FindControl<QSpinBox>(dialog, IDC_PANEL_IDLE)->setValue(idle);
        FindControl<QCheckBox>(dialog, IDC_PANEL_NIGHT)->setChecked(night);
        FindControl<QTimeEdit>(dialog, IDC_PANEL_NIGHT_FROM)->setTime(from);
        FindControl<QTimeEdit>(dialog, IDC_PANEL_NIGHT_TO)->setTime(to);
    }

    CScriptedPrompts m_prompts;
    CHouseModel m_model;
    CPlanApp m_app{m_model};
    CCommandSet m_commands{m_model, m_app.Document().History()};
    bool m_bound = (m_app.BindCommands(m_commands), true);
    CShown m_shown;
};

TEST_F(PanelDlgTest, OpensWithWhatIsStoredAndOkStoresWhatIsChosen)
{
    Run([](QDialog& dialog) { Set(dialog, 300, true, QTime(22, 30), QTime(6, 15)); }, IDOK);
    EXPECT_EQ(m_prompts.dialogTitles, QStringList{QStringLiteral("Heimkehr und Nacht")});
    // A window outside the kiosk never goes home unless told to; the night is off, its usual
    // hours offered.
    EXPECT_EQ(m_shown.idle, QStringLiteral("nie"));
    EXPECT_FALSE(m_shown.night);
    EXPECT_FALSE(m_shown.timesEnabled);
    EXPECT_EQ(m_shown.from, QTime(23, 0));
    EXPECT_EQ(m_shown.to, QTime(6, 0));
    EXPECT_EQ(ReadIdleReturnSetting(false), 300);
    EXPECT_EQ(Store().value("nacht").toString(), QStringLiteral("22:30-06:15"));

    Run([](QDialog& dialog) { Set(dialog, 0, false, QTime(22, 30), QTime(6, 15)); }, IDOK);
    EXPECT_EQ(m_shown.idle, QStringLiteral("300 s"));
    EXPECT_TRUE(m_shown.night);
    EXPECT_TRUE(m_shown.timesEnabled);
    EXPECT_EQ(m_shown.from, QTime(22, 30));
    EXPECT_EQ(ReadIdleReturnSetting(true), 0) << "a stored 0 holds in a kiosk too";
    EXPECT_FALSE(ReadNightSetting().IsSet());
}

TEST_F(PanelDlgTest, ANightThatEndsWhenItBeginsIsNotTakenAndCancelKeepsWhatWasStored)
{
    WriteIdleReturnSetting(60);
    bool okEnabled = true;
    Run([](QDialog& dialog) { Set(dialog, 90, true, QTime(23, 0), QTime(23, 0)); }, IDOK, &okEnabled);
    EXPECT_FALSE(okEnabled);
    Run([](QDialog& dialog) { Set(dialog, 90, true, QTime(23, 0), QTime(6, 0)); }, IDCANCEL);
    EXPECT_EQ(ReadIdleReturnSetting(false), 60);
    EXPECT_FALSE(ReadNightSetting().IsSet());
}

} // namespace
