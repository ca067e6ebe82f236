#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

namespace {

// The options QCoreApplication, QGuiApplication, QApplication and the X11 platform take out of
// the arguments (see qt6options(7)). They are known here only so that they pass; Qt acts on them.
const char* const kQtOptionsWithValue[] = {
    "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry", "geometry", "qwindowtitle", "title",
    "qwindowicon",        "icon",          "session", "display",         "name",     "visual",       "style",
    "stylesheet",         "qmljsdebugger",
};
const char* const kQtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync", "testability"};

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
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    CCommandLine result;
    result.m_action = CCommandLine::Action::Fail;
    //: After a mistake on the command line; %1 is what was wrong.
    result.m_text = QCoreApplication::applicationName() + QStringLiteral(": ") +
                    QCoreApplication::translate("CCommandLine", "%1 (siehe --help)").arg(text) +
                    QLatin1Char('\n');
    return result;
}

// The parser names the program after the application object's arguments, or a placeholder
// when there is none yet; the help names it as it was called.
QString HelpText(const QCommandLineParser& parser, const QStringList& arguments)
{
    const QString text = parser.helpText();
    const QString name =
        arguments.isEmpty() ? QStringLiteral("quorvel-mobile") : QFileInfo(arguments.first()).fileName();
    //: The first line of --help; %1 is the program's name.
    return QCoreApplication::translate("CCommandLine", "Aufruf: %1 [Optionen] [projekt.qvx]").arg(name) +
           QLatin1Char('\n') + text.mid(text.indexOf(QLatin1Char('\n')) + 1);
}

} // namespace

CCommandLine ReadCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    // Qt's options are words after a single dash (-platform), so such words are read as long
    // options rather than as clusters of letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QCoreApplication::translate("CCommandLine", "Fernbedienung für Funkaktoren über ein Quorvel Q-40"));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QCoreApplication::translate("CCommandLine", "Zeigt diese Hilfe."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QCoreApplication::translate("CCommandLine", "Zeigt die Version."));
    const QCommandLineOption example(
        QStringLiteral("example"),
        QCoreApplication::translate(
            "CCommandLine", "Öffnet die eigene Kopie des Beispielhauses (beim ersten Mal angelegt)."));
    const QCommandLineOption platform(
        QStringLiteral("platform"),
        QCoreApplication::translate(
            "CCommandLine",
            "Qt-Plattform: xcb, wayland, linuxfb, eglfs oder offscreen (vnc: siehe Handbuch)."),
        QCoreApplication::translate("CCommandLine", "name"));
    const QCommandLineOption kiosk(
        QStringLiteral("kiosk"),
        QCoreApplication::translate("CCommandLine",
                                    "Vollbild ohne Menü und ohne Editiermodus, für Wandpanels "
                                    "(Strg+Alt+Q beendet)."));
    const QCommandLineOption serve(
        QStringLiteral("serve"),
        QCoreApplication::translate("CCommandLine", "Läuft ohne Anzeige als Server der Fernbedienung im Netz "
                                                    "(Projekt wie sonst; beendet mit SIGTERM)."));
    const QCommandLineOption pair(
        QStringLiteral("pair"),
        QCoreApplication::translate("CCommandLine", "Gibt einen neuen Kopplungscode und die Adresse "
                                                    "des laufenden Servers aus."));
    const QCommandLineOption revoke(
        QStringLiteral("revoke"),
        QCoreApplication::translate("CCommandLine", "Entfernt die gekoppelten Geräte dieses Namens aus dem "
                                                    "laufenden Server; ihre offenen Seiten werden getrennt."),
        QCoreApplication::translate("CCommandLine", "gerät"));
    const QCommandLineOption port(
        QStringLiteral("port"),
        QCoreApplication::translate("CCommandLine", "TCP-Port der Fernbedienung im Netz (Standard 8042)."),
        QCoreApplication::translate("CCommandLine", "n"));
    parser.addOptions({help, version, example, kiosk, platform, serve, pair, revoke, port});
    for (const char* name : kQtOptionsWithValue)
        AddHiddenOption(parser, name, true);
    for (const char* name : kQtFlags)
        AddHiddenOption(parser, name, false);
    parser.addPositionalArgument(
        QCoreApplication::translate("CCommandLine", "projekt"),
        QCoreApplication::translate("CCommandLine", "Projektdatei (.qvx), die geöffnet wird"),
        QCoreApplication::translate("CCommandLine", "[projekt.qvx]"));

    if (!parser.parse(arguments))
        return Failure(parser.errorText());

    CCommandLine result;
    if (parser.isSet(help) || parser.isSet(version)) {
        result.m_action = CCommandLine::Action::Print;
        result.m_text = parser.isSet(help) ? HelpText(parser, arguments)
                                           : QCoreApplication::applicationName() + QLatin1Char(' ') +
                                                 QCoreApplication::applicationVersion() + QLatin1Char('\n');
        return result;
    }

    const QStringList projects = parser.positionalArguments();
    if (projects.size() > 1)
        return Failure(QCoreApplication::translate("CCommandLine", "nur eine Projektdatei, bitte"));
    result.m_example = parser.isSet(example);
    result.m_kiosk = parser.isSet(kiosk);
    if (result.m_example && !projects.isEmpty())
        return Failure(QCoreApplication::translate(
            "CCommandLine", "--example öffnet das Beispielhaus, keine weitere Projektdatei"));
    if (!projects.isEmpty())
        result.m_project = projects.first();
    result.m_serve = parser.isSet(serve);
    result.m_pair = parser.isSet(pair);
    result.m_revoke = parser.value(revoke).trimmed();
    if (parser.isSet(revoke) && result.m_revoke.isEmpty())
        return Failure(
            QCoreApplication::translate("CCommandLine", "--revoke braucht den Namen eines Geräts"));
    if (parser.isSet(port)) {
        bool number = false;
        result.m_port = parser.value(port).toInt(&number);
        if (!number || result.m_port < 1 || result.m_port > 65535)
            return Failure(QCoreApplication::translate("CCommandLine",
                                                       "--port braucht eine Portnummer von 1 bis 65535"));
    }
    if (parser.isSet(revoke) &&
        (result.m_pair || result.m_serve || result.m_kiosk || result.m_example || !projects.isEmpty()))
        return Failure(QCoreApplication::translate(
            "CCommandLine", "--revoke fragt nur den laufenden Server, ohne weitere Angaben"));
    if (result.m_pair && (result.m_serve || result.m_kiosk || result.m_example || !projects.isEmpty()))
        return Failure(QCoreApplication::translate(
            "CCommandLine", "--pair fragt nur den laufenden Server, ohne weitere Angaben"));
    if (result.m_serve && result.m_kiosk)
        return Failure(
            QCoreApplication::translate("CCommandLine", "--serve läuft ohne Anzeige, --kiosk braucht eine"));
    return result;
}
