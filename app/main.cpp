#include "app/CommandLine.h"
#include "app/ExampleCopy.h"
#include "app/FirstPaintStop.h"
#include "app/PlanApp.h"
#include "model/HouseModel.h"
#include "model/Settings.h"
#include "platform/Translations.h"
#include "res/Version.h"
#include "view/PlanAccessible.h"

#include <QApplication>
#include <QFile>

#include <cstdio>
#include <malloc.h>
#include <vector>

namespace {

// Qt's VNC platform serves the screen on every network interface and asks for no password.
const char kVncWarning[] =
    QT_TRANSLATE_NOOP("main", "Warnung: Die VNC-Plattform von Qt nimmt Verbindungen aus "
                              "dem ganzen Netz ohne Passwort an; wer diesen Rechner "
                              "erreicht, kann das Haus schalten.");

// A line on stderr meant for the user, after the program's name.
void PrintNote(const QString& text)
{
    std::fprintf(stderr, "%s: %s\n", qUtf8Printable(QCoreApplication::applicationName()),
                 qUtf8Printable(text));
}

QStringList ArgumentsOf(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QFile::decodeName(argv[i]);
    return arguments;
}

// A core application opens no display, so help, version and mistakes are answered anywhere, and
// with the translators on it in the program's language, Qt's parser messages included. It gets
// a copy of the arguments: what it takes out of them stays for the QApplication made after it.
CCommandLine ReadCommandLineWithoutDisplay(int argc, char** argv, CTranslations& translations)
{
    int coreArgc = argc;
    std::vector<char*> coreArgv(argv, argv + argc + 1);
    QCoreApplication core(coreArgc, coreArgv.data());
    translations.Install();
    return ReadCommandLine(ArgumentsOf(argc, argv));
}

} // namespace

int main(int argc, char** argv)
{
    // A large project is parsed on a thread with a large stack of its own. In an arena of its
    // own the C library would grow that thread's heap one page per system call, a tenth of the
    // launch of a 4 000-actor project; with one arena the parse grows the main heap as the rest
    // of the program does. The program's threads allocate little, so they share it gladly.
    mallopt(M_ARENA_MAX, 1);

    QApplication::setApplicationName(QStringLiteral("QuorvelMobile"));
    QApplication::setApplicationVersion(QString::fromLatin1(kProgramVersion));

    CTranslations translations(ChooseLanguage(ReadLanguageSetting(), QLocale::system()));
    // Before the QApplication, which needs a display: help, version and mistakes need none.
    const CCommandLine commandLine = ReadCommandLineWithoutDisplay(argc, argv, translations);
    if (commandLine.m_action != CCommandLine::Action::Run) {
        const bool failed = commandLine.m_action == CCommandLine::Action::Fail;
        std::fputs(qUtf8Printable(commandLine.m_text), failed ? stderr : stdout);
        return failed ? 1 : 0;
    }

    // Qt takes its own options (such as -platform) out of the arguments here.
    QApplication qt(argc, argv);
    translations.Install();
    if (QGuiApplication::platformName() == QLatin1String("vnc"))
        PrintNote(QCoreApplication::translate("main", kVncWarning));

    QString project;
    QString note;
    ResolveProjectArgument(commandLine.m_project, commandLine.m_example, InstalledExamplePlaces(), project,
                           note);
    if (!note.isEmpty())
        PrintNote(note);

    InstallFirstPaintStop();
    InstallPlanAccessibility();
    CPlanApp app(CHouseModel::Instance(), project);
    app.SetKiosk(commandLine.m_kiosk);
    app.Startup();
    return qt.exec();
}
