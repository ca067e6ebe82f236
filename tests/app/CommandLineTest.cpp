#include "app/CommandLine.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

using Action = CCommandLine::Action;

// One row of the table. The name becomes part of the test's name, so it must be unique and made of
// letters and digits. The project and example fields count only in rows that expect Run; elsewhere
// they are fillers.
struct CommandLineCase
{
    const char* name;
    QStringList arguments;
    Action action;
    QString project;
    bool example;
};

// GoogleTest finds this overload by the argument's type and shows the row's name; without it a
// failure would list the raw bytes of the struct.
void PrintTo(const CommandLineCase& row, std::ostream* out)
{
    *out << row.name;
}

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase>
{
};

TEST_P(CommandLineTest, IsReadAsExpected)
{
    const CommandLineCase& row = GetParam();
    // The program name is put in front as argument 0, so the rows hold only what a user would type
    // after it.
    const CCommandLine line = ReadCommandLine(QStringList{QStringLiteral("quorvel-mobile")} + row.arguments);
    EXPECT_EQ(line.m_action, row.action) << line.m_text.toStdString();
    if (row.action != Action::Run)
        return;
    EXPECT_EQ(line.m_project, row.project);
    EXPECT_EQ(line.m_example, row.example);
}

const QString kHouse = QStringLiteral("Haus.qvx");

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTest,
    ::testing::Values(
        CommandLineCase{"NothingStartsWithTheLastProject", {}, Action::Run, QString(), false},
        CommandLineCase{"AProjectIsOpened", {kHouse}, Action::Run, kHouse, false},
        CommandLineCase{
            "QtsPlatformOptionKeepsItsValue", {"-platform", "offscreen", kHouse}, Action::Run, kHouse, false},
        CommandLineCase{
            "QtsOptionsPassWithTwoDashes", {"--platform", "vnc", kHouse}, Action::Run, kHouse, false},
        CommandLineCase{
            "QtsOptionsPassWithAnEqualsSign", {"-style=fusion", kHouse}, Action::Run, kHouse, false},
        CommandLineCase{
            "QtsX11DisplayOptionPasses", {"-display", ":7", "-reverse", kHouse}, Action::Run, kHouse, false},
        CommandLineCase{"QtsX11GrabAndSyncFlagsPass",
                        {"-nograb", "-sync", kHouse, "-dograb"},
                        Action::Run,
                        kHouse,
                        false},
        CommandLineCase{"QtsX11NameAndVisualPass",
                        {"-name", "panel", "-visual", "33", kHouse},
                        Action::Run,
                        kHouse,
                        false},
        CommandLineCase{"QtsDebuggerAndTestabilityOptionsPass",
                        {"-qmljsdebugger=port:3768", "-testability", kHouse},
                        Action::Run,
                        kHouse,
                        false},
        CommandLineCase{
            "AfterTwoDashesANameWithADashIsAProject", {"--", "-Haus.qvx"}, Action::Run, "-Haus.qvx", false},
        CommandLineCase{"ExampleAsksForTheExampleHouse", {"--example"}, Action::Run, QString(), true},
        CommandLineCase{"HelpIsPrinted", {"--help"}, Action::Print, QString(), false},
        CommandLineCase{"ShortHelpIsPrinted", {"-h", kHouse}, Action::Print, QString(), false},
        CommandLineCase{"VersionIsPrinted", {"--version"}, Action::Print, QString(), false},
        CommandLineCase{"ShortVersionIsPrinted", {"-v"}, Action::Print, QString(), false},
        CommandLineCase{"AnUnknownOptionFails", {"--bogus", kHouse}, Action::Fail, QString(), false},
        CommandLineCase{
            "AQtOptionWithoutItsValueFails", {kHouse, "-platform"}, Action::Fail, QString(), false},
        CommandLineCase{"TwoProjectsFail", {kHouse, "Garten.qvx"}, Action::Fail, QString(), false},
        CommandLineCase{"TheExampleAndAProjectFail", {"--example", kHouse}, Action::Fail, QString(), false}),
    [](const ::testing::TestParamInfo<CommandLineCase>& info) { return std::string(info.param.name); });

TEST(CommandLineTexts, HelpNamesTheProgramAndItsOptions)
{
    const CCommandLine line =
        ReadCommandLine({QStringLiteral("/usr/bin/quorvel-mobile"), QStringLiteral("--help")});
    EXPECT_TRUE(line.m_text.startsWith(QStringLiteral("Aufruf: quorvel-mobile [Optionen] [projekt.qvx]\n")))
        << line.m_text.toStdString();
    for (const char* option : {"--help", "--version", "--example", "--platform"})
        EXPECT_TRUE(line.m_text.contains(QLatin1String(option))) << option;
    // Qt's other options pass but would only clutter the help.
    EXPECT_FALSE(line.m_text.contains(QStringLiteral("widgetcount")));
}

TEST(CommandLineTexts, AFailureNamesTheOptionAndPointsToTheHelp)
{
    // The expected prefix is the application's name as Qt knows it, not argument 0.
    const CCommandLine line = ReadCommandLine({QStringLiteral("quorvel-mobile"), QStringLiteral("--bogus")});
    EXPECT_TRUE(line.m_text.startsWith(QCoreApplication::applicationName() + QStringLiteral(": ")));
    EXPECT_TRUE(line.m_text.contains(QStringLiteral("bogus")));
    EXPECT_TRUE(line.m_text.endsWith(QStringLiteral("(siehe --help)\n")));
}

// The installed program itself, started where there is no display at all.
class ProgramWithoutDisplay : public ::testing::Test
{
protected:
    // The status stays -1 if the program couldn't be started, crashed or ran out of time, so such
    // a run can't pass for one that ended with 0 or 1.
    struct Outcome
    {
        int status = -1;
        QString out;
        QString err;
    };

    // Everything else in the environment stays, such as the search paths the program may need to
    // start. QT_QPA_PLATFORM goes too, as a platform set for the test run itself would otherwise
    // be passed on.
    static QProcessEnvironment NoDisplay()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QLatin1String(name));
        return environment;
    }

    static Outcome Run(const QString& program, const QStringList& arguments,
                       const QProcessEnvironment& environment)
    {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        Outcome outcome;
        // After 20 seconds the program is killed, and the second wait collects it before the
        // QProcess is destroyed. The outcome then has empty texts.
        if (!process.waitForFinished(20000)) {
            process.kill();
            process.waitForFinished();
            return outcome;
        }
        // QProcess gives a meaningful exit code only after a normal exit.
        if (process.exitStatus() == QProcess::NormalExit)
            outcome.status = process.exitCode();
        outcome.out = QString::fromUtf8(process.readAllStandardOutput());
        outcome.err = QString::fromUtf8(process.readAllStandardError());
        return outcome;
    }

    static Outcome Run(const QStringList& arguments)
    {
        return Run(QStringLiteral(QUORVEL_MOBILE_PATH), arguments, NoDisplay());
    }
};

TEST_F(ProgramWithoutDisplay, HelpPrintsTheUsage)
{
    const Outcome outcome = Run({QStringLiteral("--help")});
    EXPECT_EQ(outcome.status, 0) << outcome.err.toStdString();
    EXPECT_TRUE(outcome.out.startsWith(QStringLiteral("Aufruf: quorvel-mobile ")))
        << outcome.out.toStdString();
    EXPECT_TRUE(outcome.err.isEmpty()) << outcome.err.toStdString();
}

TEST_F(ProgramWithoutDisplay, QtsX11OptionsPass)
{
    const Outcome outcome = Run({QStringLiteral("-nograb"), QStringLiteral("-sync"),
                                 QStringLiteral("-dograb"), QStringLiteral("--version")});
    EXPECT_EQ(outcome.status, 0) << outcome.err.toStdString();
    EXPECT_TRUE(outcome.out.startsWith(QStringLiteral("QuorvelMobile "))) << outcome.out.toStdString();
}

// The help and the option errors in the program's language: the locale's, or the one the
// setting "sprache" names. Qt's own part of them (the headings, "Unknown option") comes from
// Qt's translations.
struct LanguageCase
{
    const char* name;
    const char* lang;
    const char* setting;
    const char* usage;
    const char* options;
    const char* error;
};

void PrintTo(const LanguageCase& row, std::ostream* out)
{
    *out << row.name;
}

const char kGermanUsage[] = "Aufruf: quorvel-mobile [Optionen] [projekt.qvx]\n";
const char kGermanError[] = "QuorvelMobile: Unbekannte Option 'bogus' (siehe --help)\n";
const char kEnglishUsage[] = "Usage: quorvel-mobile [options] [project.qvx]\n";
const char kEnglishError[] = "QuorvelMobile: Unknown option 'bogus' (see --help)\n";

class ProgramLanguage : public ProgramWithoutDisplay, public ::testing::WithParamInterface<LanguageCase>
{
protected:
    void SetUp() override { WriteSetting(GetParam().setting); }
    void TearDown() override { WriteSetting(""); }

    static void WriteSetting(const char* language)
    {
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("QuorvelMobile"),
                           QStringLiteral("QuorvelMobile"));
        if (*language)
            settings.setValue(QStringLiteral("sprache"), QString::fromLatin1(language));
        else
            settings.remove(QStringLiteral("sprache"));
        settings.sync();
    }

    static Outcome RunIn(const LanguageCase& row, const QStringList& arguments)
    {
        QProcessEnvironment environment = NoDisplay();
        environment.insert(QStringLiteral("LANG"), QString::fromLatin1(row.lang));
        return Run(QStringLiteral(QUORVEL_MOBILE_PATH), arguments, environment);
    }
};

TEST_P(ProgramLanguage, HelpAndOptionErrorsSpeakIt)
{
    const LanguageCase& row = GetParam();
    const Outcome help = RunIn(row, {QStringLiteral("--help")});
    EXPECT_EQ(help.status, 0) << help.err.toStdString();
    EXPECT_TRUE(help.out.startsWith(QString::fromUtf8(row.usage))) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains(QString::fromUtf8(row.options))) << help.out.toStdString();
    const Outcome mistake = RunIn(row, {QStringLiteral("--bogus")});
    EXPECT_EQ(mistake.status, 1);
    EXPECT_EQ(mistake.err, QString::fromUtf8(row.error));
}

INSTANTIATE_TEST_SUITE_P(
    Languages, ProgramLanguage,
    ::testing::Values(
        LanguageCase{"CIsGerman", "C", "", kGermanUsage, "Zeigt diese Hilfe.", kGermanError},
        LanguageCase{"GermanLocale", "de_DE.UTF-8", "", kGermanUsage, "Optionen:", kGermanError},
        LanguageCase{"EnglishLocale", "en_US.UTF-8", "", kEnglishUsage, "Shows this help.", kEnglishError},
        LanguageCase{"ALanguageWithoutTranslationGetsEnglish", "fr_FR.UTF-8", "", kEnglishUsage,
                     "Options:", kEnglishError},
        LanguageCase{"TheSettingOverridesAGermanLocale", "de_DE.UTF-8", "en", kEnglishUsage,
                     "Shows this help.", kEnglishError},
        LanguageCase{"TheSettingOverridesAnEnglishLocale", "en_US.UTF-8", "de", kGermanUsage,
                     "Zeigt diese Hilfe.", kGermanError},
        LanguageCase{"AnUnknownSettingLeavesItToTheLocale", "en_US.UTF-8", "klingonisch", kEnglishUsage,
                     "Shows this help.", kEnglishError}),
    [](const ::testing::TestParamInfo<LanguageCase>& info) { return std::string(info.param.name); });

TEST_F(ProgramWithoutDisplay, VersionPrintsNameAndVersion)
{
    const Outcome outcome = Run({QStringLiteral("--version")});
    EXPECT_EQ(outcome.status, 0) << outcome.err.toStdString();
    EXPECT_TRUE(outcome.out.startsWith(QStringLiteral("QuorvelMobile "))) << outcome.out.toStdString();
    // One newline means the version is a single line.
    EXPECT_EQ(outcome.out.count(QLatin1Char('\n')), 1);
}

TEST_F(ProgramWithoutDisplay, ABadOptionIsNamedAndEndsWithStatusOne)
{
    // The xcb platform needs a display and there is none. That stderr names the option and not the
    // display shows that the bad option is reported before Qt tries to connect.
    const Outcome outcome =
        Run({QStringLiteral("-platform"), QStringLiteral("xcb"), QStringLiteral("--bogus")});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(outcome.err.contains(QStringLiteral("bogus"))) << outcome.err.toStdString();
    EXPECT_FALSE(outcome.err.contains(QStringLiteral("display"))) << outcome.err.toStdString();
}

// Qt's VNC platform listens on every interface, so this runs in a network namespace of its own
// (no interface but a loopback that is down) where nothing can reach it.
TEST_F(ProgramWithoutDisplay, OnQtsVncPlatformAWarningLineIsPrinted)
{
    // A trial run with "true" finds out whether unshare exists and is permitted here. If it is
    // missing the status is -1, if refused it is not 0, and either way the test is skipped.
    if (Run(QStringLiteral("unshare"), {QStringLiteral("-rn"), QStringLiteral("true")}, NoDisplay()).status !=
        0)
        GTEST_SKIP() << "no network namespace to be had (unshare -rn)";
    QProcessEnvironment environment = NoDisplay();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("vnc:size=320x240"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("unshare"), {QStringLiteral("-rn"), QStringLiteral(QUORVEL_MOBILE_PATH)});
    QString err;
    // Waits at most 200 times 100 ms, about 20 seconds. The text is collected across reads since a
    // line may arrive in pieces, and the state is checked after reading so that the last words of
    // a program that ended are kept.
    for (int waited = 0; waited < 200 && !err.contains(QStringLiteral("VNC")); ++waited) {
        process.waitForReadyRead(100);
        err += QString::fromUtf8(process.readAllStandardError());
        if (process.state() == QProcess::NotRunning)
            break;
    }
    // Without a fork option unshare turns into the program it starts, so this kill reaches the
    // program itself.
    process.kill();
    process.waitForFinished();
    const QStringList warnings = err.split(QLatin1Char('\n')).filter(QStringLiteral("VNC"));
    // The assertion also guards the calls to first() below, which need a list that isn't empty.
    ASSERT_EQ(warnings.size(), 1) << err.toStdString();
    EXPECT_TRUE(warnings.first().startsWith(QStringLiteral("QuorvelMobile: Warnung: ")));
    EXPECT_TRUE(warnings.first().contains(QStringLiteral("ohne Passwort")));
}

// The project after --kiosk must still be read as a project, which shows that the option takes no
// value.
TEST(CommandLineKiosk, KioskStartsAWallPanelWithOrWithoutAProject)
{
    const CCommandLine plain =
        ReadCommandLine({QStringLiteral("quorvel-mobile"), QStringLiteral("Haus.qvx")});
    EXPECT_FALSE(plain.m_kiosk);
    const CCommandLine kiosk = ReadCommandLine(
        {QStringLiteral("quorvel-mobile"), QStringLiteral("--kiosk"), QStringLiteral("Haus.qvx")});
    EXPECT_EQ(kiosk.m_action, CCommandLine::Action::Run);
    EXPECT_TRUE(kiosk.m_kiosk);
    EXPECT_EQ(kiosk.m_project, QStringLiteral("Haus.qvx"));
    EXPECT_TRUE(ReadCommandLine({QStringLiteral("quorvel-mobile"), QStringLiteral("--kiosk")}).m_kiosk);
}

} // namespace

namespace {

struct CServeCase
{
    const char* name;
    QStringList arguments;
    CCommandLine::Action action;
    bool serve;
    bool pair;
    int port;
};

class CommandLineServe : public ::testing::TestWithParam<CServeCase>
{
};

TEST_P(CommandLineServe, ReadsTheHubsOptions)
{
    QStringList arguments{QStringLiteral("quorvel-mobile")};
    arguments += GetParam().arguments;
    const CCommandLine line = ReadCommandLine(arguments);
    EXPECT_EQ(line.m_action, GetParam().action) << qPrintable(line.m_text);
    if (line.m_action != CCommandLine::Action::Run)
        return;
    EXPECT_EQ(line.m_serve, GetParam().serve);
    EXPECT_EQ(line.m_pair, GetParam().pair);
    EXPECT_EQ(line.m_port, GetParam().port);
}

using A = CCommandLine::Action;
INSTANTIATE_TEST_SUITE_P(
    Hub, CommandLineServe,
    ::testing::Values(CServeCase{"ServeWithAProject", {"--serve", "Haus.qvx"}, A::Run, true, false, 0},
                      CServeCase{"ServeOnAPort", {"--serve", "--port", "9000"}, A::Run, true, false, 9000},
                      CServeCase{"APortForThePanel", {"--port", "8043"}, A::Run, false, false, 8043},
                      CServeCase{"Pair", {"--pair"}, A::Run, false, true, 0},
                      CServeCase{"PortZeroFails", {"--port", "0"}, A::Fail, false, false, 0},
                      CServeCase{"PortTooHighFails", {"--port", "65536"}, A::Fail, false, false, 0},
                      CServeCase{"PortNotANumberFails", {"--port", "http"}, A::Fail, false, false, 0},
                      CServeCase{"PairWithAProjectFails", {"--pair", "Haus.qvx"}, A::Fail, false, false, 0},
                      CServeCase{"ServeInAKioskFails", {"--serve", "--kiosk"}, A::Fail, false, false, 0},
                      CServeCase{"Revoke", {"--revoke", "Annas Handy"}, A::Run, false, false, 0},
                      CServeCase{"RevokeWithoutANameFails", {"--revoke", " "}, A::Fail, false, false, 0},
                      CServeCase{
                          "RevokeWhileServingFails", {"--revoke", "X", "--serve"}, A::Fail, false, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
