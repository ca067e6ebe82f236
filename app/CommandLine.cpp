/*
 * Turns the program's arguments into one action, with the text or project that goes with it.
 * ReadCommandLine declares the program's options and Qt's to a parser, then decides in a fixed
 * order: a parse error, a request for help or version, a conflict over the project, and last a
 * normal start. Failure and HelpText only build text; nothing here prints or exits, so the caller
 * must act on m_action. A failed result carries no project or flags, because Failure starts from a
 * new struct.
 */
#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

namespace {

// The options QGuiApplication, QApplication and the X11 platform take out of the arguments
// (see qt6options(7)). They are known here only so that they pass; Qt acts on them.
const char* const kQtOptionsWithValue[] = {
    "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry", "geometry", "qwindowtitle", "title",
    "qwindowicon",        "icon",          "session", "display",         "style",    "stylesheet",
};
const char* const kQtFlags[] = {"reverse", "widgetcount"};

void AddHiddenOption(QCommandLineParser& parser, const char* name, bool takesValue)
{
    // A value name that is not empty makes the parser take the next argument as the option's
    // value. In "-title Haus a.qvx", Haus then belongs to -title; otherwise it would count as a
    // second project and the start would fail.
    QCommandLineOption option(QString::fromLatin1(name), QString(),
                              takesValue ? QStringLiteral("wert") : QString());
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
}

CCommandLine Failure(QString text)
{
    // The closing full stop goes so that the hint can follow: "Unknown option 'x'." becomes
    // "Unknown option 'x' (siehe --help)".
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    CCommandLine result;
    result.m_action = CCommandLine::Action::Fail;
    result.m_text = QCoreApplication::applicationName() + QStringLiteral(": ") + text +
                    QStringLiteral(" (siehe --help)\n");
    return result;
}

// The parser names the program after the application object's arguments, or a placeholder
// when there is none yet; the help names it as it was called.
QString HelpText(const QCommandLineParser& parser, const QStringList& arguments)
{
    const QString text = parser.helpText();
    const QString name =
        arguments.isEmpty() ? QStringLiteral("quorvel-mobile") : QFileInfo(arguments.first()).fileName();
    // The parser's own usage line is replaced and everything after the first line break kept.
    // Without a break indexOf gives -1, so mid(0) keeps the whole text.
    return QStringLiteral("Usage: %1 [options] [projekt.qvx]\n").arg(name) +
           text.mid(text.indexOf(QLatin1Char('\n')) + 1);
}

} // namespace

CCommandLine ReadCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    // Qt's options are words after a single dash (-platform), so such words are read as long
    // options rather than as clusters of letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral("Fernbedienung für Funkaktoren über ein Quorvel Q-40"));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Zeigt diese Hilfe."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Zeigt die Version."));
    const QCommandLineOption example(
        QStringLiteral("example"),
        QStringLiteral("Öffnet die eigene Kopie des Beispielhauses (beim ersten Mal angelegt)."));
    const QCommandLineOption platform(
        QStringLiteral("platform"),
        QStringLiteral("Qt-Plattform: xcb, wayland, linuxfb, eglfs oder offscreen (vnc: siehe Handbuch)."),
        QStringLiteral("name"));
    const QCommandLineOption kiosk(QStringLiteral("kiosk"),
                                   QStringLiteral("Vollbild ohne Menü und ohne Editiermodus, für Wandpanels "
                                                  "(Strg+Alt+Q beendet)."));
    parser.addOptions({help, version, example, kiosk, platform});
    for (const char* name : kQtOptionsWithValue)
        AddHiddenOption(parser, name, true);
    for (const char* name : kQtFlags)
        AddHiddenOption(parser, name, false);
    parser.addPositionalArgument(QStringLiteral("projekt"),
                                 QStringLiteral("Projektdatei (.qvx), die geöffnet wird"),
                                 QStringLiteral("[projekt.qvx]"));

    // parse() only reports an error, where process() would print and end the program itself. An
    // error wins over help: "--help --bogus" fails.
    if (!parser.parse(arguments))
        return Failure(parser.errorText());

    CCommandLine result;
    // Decided before the project rules, so "--help a.qvx b.qvx" still prints. With both -h and -v
    // given, help wins.
    if (parser.isSet(help) || parser.isSet(version)) {
        result.m_action = CCommandLine::Action::Print;
        result.m_text = parser.isSet(help) ? HelpText(parser, arguments)
                                           : QCoreApplication::applicationName() + QLatin1Char(' ') +
                                                 QCoreApplication::applicationVersion() + QLatin1Char('\n');
        return result;
    }

    const QStringList projects = parser.positionalArguments();
    if (projects.size() > 1)
        return Failure(QStringLiteral("nur eine Projektdatei, bitte"));
    result.m_example = parser.isSet(example);
    result.m_kiosk = parser.isSet(kiosk);
    // The example is itself the project to open, so a named file beside it would leave two
    // answers.
    if (result.m_example && !projects.isEmpty())
        return Failure(QStringLiteral("--example öffnet das Beispielhaus, keine weitere Projektdatei"));
    if (!projects.isEmpty())
        result.m_project = projects.first();
    return result;
}
