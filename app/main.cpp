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
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <unistd.h>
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

// The headless hub is a program of its own that links no widgets: beside this one in a build,
// else where the package installs it.
QString HubProgram()
{
    const QString beside = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QString local = QFileInfo(beside).absolutePath() + QStringLiteral("/quorvel-mobile-hub");
    if (QFileInfo(local).isExecutable())
        return local;
    return QStringLiteral(QUORVEL_INSTALLED_HUB);
}

// Runs the hub in this process's place, so a service manager sees one process it can stop.
int RunHub(const CCommandLine& commandLine)
{
    QString project;
    if (commandLine.m_serve) {
        QString note;
        ResolveProjectArgument(commandLine.m_project, commandLine.m_example, InstalledExamplePlaces(),
                               project, note);
        if (!note.isEmpty())
            PrintNote(note);
    }
    const QByteArray program = QFile::encodeName(HubProgram());
    std::vector<QByteArray> arguments{program};
    if (commandLine.m_pair)
        arguments.push_back("--pair");
    if (!commandLine.m_revoke.isEmpty())
        arguments.insert(arguments.end(), {"--revoke", commandLine.m_revoke.toUtf8()});
    if (commandLine.m_port)
        arguments.insert(arguments.end(), {"--port", QByteArray::number(commandLine.m_port)});
    if (!project.isEmpty())
        arguments.push_back(QFile::encodeName(project));
    std::vector<char*> argv;
    for (QByteArray& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    ::execv(program.constData(), argv.data());
    std::fprintf(stderr, "QuorvelMobile: %s: %s\n", program.constData(), std::strerror(errno));
    return 1;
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

    if (commandLine.m_serve || commandLine.m_pair || !commandLine.m_revoke.isEmpty())
        return RunHub(commandLine);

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
    app.SetWebRemotePort(commandLine.m_port);
    app.Startup();
    return qt.exec();
}
