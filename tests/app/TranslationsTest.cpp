#include "platform/Translations.h"
#include "app/FileCommands.h"
#include "app/MainFrame.h"
#include "dialogs/AboutDlg.h"
#include "dialogs/ConnectDlg.h"
#include "dialogs/ObjectPropertiesDlg.h"
#include "dialogs/PictureDlg.h"
#include "dialogs/PlanFrameDlg.h"
#include "dialogs/RoomPropertiesDlg.h"
#include "dialogs/SettingsDlg.h"
#include "model/Settings.h"
#include "res/ResourceIds.h"
#include "tests/app/AppTestSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

struct LanguageChoiceCase
{
    const char* name;
    const char* setting;
    const char* locale;
    const char* chosen;
};

void PrintTo(const LanguageChoiceCase& row, std::ostream* out)
{
    *out << row.name;
}

class LanguageChoice : public ::testing::TestWithParam<LanguageChoiceCase>
{
};

TEST_P(LanguageChoice, FollowsTheSettingElseTheLocale)
{
    const LanguageChoiceCase& row = GetParam();
    EXPECT_EQ(ChooseLanguage(QString::fromLatin1(row.setting), QLocale(QString::fromLatin1(row.locale))),
              QString::fromLatin1(row.chosen));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageChoice,
    ::testing::Values(LanguageChoiceCase{"TheCLocaleIsGerman", "", "C", "de"},
                      LanguageChoiceCase{"AGermanLocaleIsGerman", "", "de_DE", "de"},
                      LanguageChoiceCase{"AnAustrianLocaleIsGerman", "", "de_AT", "de"},
                      LanguageChoiceCase{"AnAmericanLocaleIsEnglish", "", "en_US", "en"},
                      LanguageChoiceCase{"ABritishLocaleIsEnglish", "", "en_GB", "en"},
                      LanguageChoiceCase{"ALocaleWithoutTranslationGetsEnglish", "", "fr_FR", "en"},
                      LanguageChoiceCase{"EnglishChosenOverAGermanLocale", "en", "de_DE", "en"},
                      LanguageChoiceCase{"GermanChosenOverAnEnglishLocale", "de", "en_US", "de"},
                      LanguageChoiceCase{"TheChoiceIgnoresCaseAndBlanks", " EN ", "de_DE", "en"},
                      LanguageChoiceCase{"AChoiceMayNameALocale", "en_GB.UTF-8", "C", "en"},
                      LanguageChoiceCase{"AnUnavailableChoiceLeavesItToTheLocale", "fr", "de_DE", "de"},
                      LanguageChoiceCase{"AnUnknownChoiceLeavesItToTheLocale", "xx", "en_US", "en"}),
    [](const ::testing::TestParamInfo<LanguageChoiceCase>& info) { return std::string(info.param.name); });

TEST(Translations, GermanAndEnglishAreBuiltIn)
{
    EXPECT_EQ(AvailableLanguages(), (QStringList{QStringLiteral("de"), QStringLiteral("en")}));
}

// Qt's standard dialogs and buttons speak the program's language too; the translators go with
// Remove, so a later test sees Qt's own English again.
TEST(Translations, QtsOwnTextsFollowTheLanguage)
{
    const char* const context = "QPlatformTheme";
    ASSERT_EQ(QCoreApplication::translate(context, "Cancel"), QStringLiteral("Cancel"));
    CTranslations german(QStringLiteral("de"));
    EXPECT_FALSE(german.HasProgramTranslation());
    ASSERT_TRUE(german.HasQtTranslation()) << "Qt's German translations are not installed";
    ASSERT_TRUE(german.Install());
    EXPECT_EQ(QCoreApplication::translate(context, "Cancel"), QStringLiteral("Abbrechen"));
    german.Remove();
    EXPECT_EQ(QCoreApplication::translate(context, "Cancel"), QStringLiteral("Cancel"));
}

// Every text a window shows: its title, labels, buttons and list entries.
QStringList TextsOf(QWidget& window)
{
    window.show();
    QCoreApplication::processEvents();
    QStringList texts{window.windowTitle()};
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->text().isEmpty())
            texts << label->text();
    }
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
        texts << button->text();
    for (const QTreeWidget* tree : window.findChildren<QTreeWidget*>()) {
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            texts << tree->topLevelItem(i)->text(0);
    }
    window.close();
    return texts;
}

struct WindowCase
{
    const char* name;
    std::function<std::unique_ptr<QWidget>()> make;
    QStringList english;
};

void PrintTo(const WindowCase& row, std::ostream* out)
{
    *out << row.name;
}

class EnglishWindows : public ::testing::TestWithParam<WindowCase>
{
protected:
    void SetUp() override { ASSERT_TRUE(m_english.Install()); }
    void TearDown() override { m_english.Remove(); }

    CTranslations m_english{QStringLiteral("en")};
    // Closing the connect dialog tells about demo mode.
    CScriptedPrompts m_prompts;
};

// Whatever the window shows comes through its translation: a text left out of it would
// show here in German.
TEST_P(EnglishWindows, ShowOnlyEnglish)
{
    std::unique_ptr<QWidget> window = GetParam().make();
    QStringList texts = TextsOf(*window);
    QStringList expected = GetParam().english;
    texts.sort();
    expected.sort();
    EXPECT_EQ(texts, expected);
}

template <class T> std::function<std::unique_ptr<QWidget>()> Make()
{
    return [] { return std::make_unique<T>(); };
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, EnglishWindows,
    ::testing::Values(WindowCase{"Settings",
                                 Make<CSettingsDlg>(),
                                 {"Settings", "Send timeout:", "ms", "Retries:", "OK", "Cancel"}},
                      WindowCase{"ObjectProperties",
                                 Make<CObjectPropertiesDlg>(),
                                 {"Object Properties", "Name:", "System:", "House code:", "1", "2",
                                  "Address:", "Quorvel IP:", "OK", "Cancel"}},
                      WindowCase{"RoomProperties",
                                 Make<CRoomPropertiesDlg>(),
                                 {"Background Properties", "Room name:", "Background picture file:",
                                  "Browse...", "Preview:", "OK", "Cancel"}},
                      WindowCase{"Pictures",
                                 Make<CPictureDlg>(),
                                 {"Appearance", "Browse...", "Preview:", "OK", "Cancel",
                                  "Picture: on, confirmed", "Picture: on, sending", "Picture: off, confirmed",
                                  "Picture: off, sending", "Picture: status good", "Picture: status bad"}},
                      WindowCase{"PlanFrame",
                                 Make<CPlanFrameDlg>(),
                                 {"Plan Frame", "Size of the plan in pixels:", "OK", "Cancel"}},
                      WindowCase{"Connect",
                                 [] {
                                     static CHouseModel model;
                                     return std::make_unique<CConnectDlg>(model);
                                 },
                                 {"Connect", "IP address of a Quorvel Q-40:",
                                  "(Q-40 firmware >= 2.11 required!)", "OK", "Demo"}},
                      WindowCase{"About",
                                 Make<CAboutDlg>(),
                                 {"About QuorvelMobile", "QuorvelMobile Version 1.2", "Copyright (C) 2026",
                                  "Quorvel Haustechnik", "Apache License 2.0", "www.quorvel.example/mobile",
                                  "www.quorvel.example", "OK"}}),
    [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

// The language is read before the translators exist; a settings file the program must set
// aside is left to the first read after them, so its message is in the chosen language.
TEST(Translations, ASettingsFileSetAsideIsReportedInTheChosenLanguage)
{
    const QString path = SettingsFilePath();
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(kMaxSettingsFileSize + 1, '\n'));
    }
    EXPECT_EQ(ReadLanguageSetting(), QString());
    EXPECT_TRUE(QFile::exists(path)) << "left for the first read after the translators";

    CTranslations english(QStringLiteral("en"));
    ASSERT_TRUE(english.Install());
    QString fileName;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(ReadFileNameSetting(fileName));
    const std::string report = ::testing::internal::GetCapturedStderr();
    english.Remove();
    EXPECT_NE(report.find("QuorvelMobile: The settings file "), std::string::npos) << report;
    EXPECT_FALSE(QFile::exists(path));
    for (const QString& aside : {path + QStringLiteral(".bad"), path + QStringLiteral(".bad.2")})
        QFile::remove(aside);
}

// Every menu-bar text, with "-" for a separator, menu by menu.
QList<QStringList> MenuTexts(CMainFrame& frame)
{
    QList<QStringList> menus;
    for (QAction* top : frame.menuBar()->actions()) {
        QStringList texts{top->text()};
        for (QAction* action : top->menu()->actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        menus << texts;
    }
    return menus;
}

class EnglishMainFrame : public AppTest
{
protected:
    void TearDown() override { m_english.Remove(); }

    CTranslations m_english{QStringLiteral("en")};
};

// The menu bar as an English desktop program has it: title case, a mnemonic on each title,
// and no item left in German.
TEST_F(EnglishMainFrame, MenusTitleAndUndoStepsAreEnglish)
{
    const QList<QStringList> german = MenuTexts(*std::make_unique<CMainFrame>(Model(), Document()));
    ASSERT_TRUE(m_english.Install());
    CMainFrame frame(Model(), Document());
    frame.FileCommands().StartupLoad();
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("QuorvelMobile – Demo[*]"));
    const QList<QStringList> english = MenuTexts(frame);
    ASSERT_EQ(english.size(), 3);
    EXPECT_EQ(english.value(0), (QStringList{"&File", "New", "Open", "Save", "Save As", "-", "Quit"}));
    EXPECT_EQ(english.value(1).first(), QStringLiteral("&Edit"));
    EXPECT_EQ(english.value(2).first(), QStringLiteral("&Tools"));
    ASSERT_EQ(english.size(), german.size());
    for (qsizetype menu = 0; menu < english.size(); ++menu) {
        ASSERT_EQ(english[menu].size(), german[menu].size());
        for (qsizetype item = 0; item < english[menu].size(); ++item) {
            if (german[menu][item] != QLatin1String("-")) {
                EXPECT_NE(english[menu][item], german[menu][item]) << "still German";
            }
        }
    }

    frame.OnEditMode();
    frame.CommandAction(ID_ADD_ROOM)->trigger();
    EXPECT_EQ(frame.CommandAction(ID_EDIT_UNDO)->text(), QStringLiteral("Undo Add Room"));
    EXPECT_EQ(Model().CurrentRoom()->m_name, QStringLiteral("Unnamed0"));
}

} // namespace
