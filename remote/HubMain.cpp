#include "model/HouseModel.h"
#include "model/Settings.h"
#include "platform/Translations.h"
#include "remote/Hub.h"
#include "remote/PairChannel.h"
#include "remote/StopSignals.h"
#include "res/Version.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <cstring>

// The headless hub, started by "quorvel-mobile --serve [--port N] [PROJECT]" or
// "quorvel-mobile --pair" or "quorvel-mobile --revoke NAME". It links no widgets and opens no display; the
// program's own command line has been read (and checked) before it is started.
//
//   quorvel-mobile-hub [--port N] [PROJECT]   serve until SIGTERM
//   quorvel-mobile-hub --pair                 print a fresh code of the running hub
//   quorvel-mobile-hub --revoke NAME          have the running hub forget the devices of NAME

namespace {

int NoHub(const QString& error)
{
    std::fprintf(stderr, "quorvel-mobile: %s\n",
                 qUtf8Printable(QCoreApplication::translate(
                                    "CHub", "Kein laufender Server gefunden (quorvel-mobile --serve): %1")
                                    .arg(error)));
    return 1;
}

int Pair()
{
    QString error;
    const QByteArray answer = AskHubForCode(error);
    if (answer.isEmpty())
        return NoHub(error);
    const QJsonObject reply = QJsonDocument::fromJson(answer).object();
    std::printf("%s\n", qUtf8Printable(
                            QCoreApplication::translate("CHub", "Code: %1 (%2 Minuten gültig, für ein Gerät)")
                                .arg(reply.value("code").toString())
                                .arg(reply.value("validSeconds").toInt() / 60)));
    std::printf("%s\n",
                qUtf8Printable(
                    QCoreApplication::translate("CHub", "Adresse: %1").arg(reply.value("url").toString())));
    return 0;
}

int Revoke(const QString& name)
{
    QString error;
    const QByteArray answer = AskHubToRevoke(name, error);
    if (answer.isEmpty())
        return NoHub(error);
    const QJsonObject reply = QJsonDocument::fromJson(answer).object();
    const int revoked = reply.value("revoked").toInt();
    if (revoked == 0) {
        QStringList others;
        for (const QJsonValue& other : reply.value("devices").toArray())
            others << other.toString();
        const QString known = others.isEmpty() ? QCoreApplication::translate("CHub", "keine")
                                               : others.join(QCoreApplication::translate("CHub", ", "));
        std::fprintf(stderr, "quorvel-mobile: %s\n",
                     qUtf8Printable(QCoreApplication::translate(
                                        "CHub", "Kein gekoppeltes Gerät heißt „%1“ (gekoppelt: %2)")
                                        .arg(name, known)));
        return 1;
    }
    //: %n devices of the name %1 were forgotten; their open pages are closed at once.
    std::printf("%s\n", qUtf8Printable(QCoreApplication::translate(
                                           "CHub", "„%1“ entfernt (%n Gerät(e)), offene Seiten getrennt",
                                           nullptr, revoked)
                                           .arg(name)));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("QuorvelMobile"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(kProgramVersion));
    QCoreApplication app(argc, argv);
    std::setvbuf(stderr, nullptr, _IOLBF, 0);
    // The hub speaks the language the program would: the web app's texts and its messages.
    CTranslations translations(ChooseLanguage(ReadLanguageSetting(), QLocale::system()));
    translations.Install();

    CHub::COptions options;
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--pair"))
            return Pair();
        if (argument == QLatin1String("--revoke") && i + 1 < arguments.size())
            return Revoke(arguments[i + 1]);
        if (argument == QLatin1String("--port") && i + 1 < arguments.size()) {
            bool number = false;
            const int port = arguments[++i].toInt(&number);
            if (!number || port < 1 || port > 65535) {
                std::fprintf(stderr, "quorvel-mobile-hub: bad port %s\n", qUtf8Printable(arguments[i]));
                return 1;
            }
            options.port = quint16(port);
        } else if (argument.startsWith(QLatin1Char('-'))) {
            std::fprintf(stderr, "quorvel-mobile-hub: unknown option %s\n", qUtf8Printable(argument));
            return 1;
        } else {
            options.project = argument;
        }
    }
    options.devicesPath = WebRemoteDevicesPath();

    CStopSignals stopSignals;
    CHub hub(CHouseModel::Instance(), options);
    QObject::connect(&stopSignals, &CStopSignals::stopRequested, &app, [&](int signal) {
        std::fprintf(stderr, "quorvel-mobile-hub: stopping (signal %d)\n", signal);
        hub.Stop();
        QCoreApplication::quit();
    });
    if (!hub.Start())
        return 2;
    return app.exec();
}
