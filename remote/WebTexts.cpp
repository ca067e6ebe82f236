#include "remote/WebTexts.h"

#include <QCoreApplication>
#include <QString>

namespace {

struct CWebText
{
    const char* key;
    const char* text;
};

// The context of these texts for the translators is CWebRemote, as for every text of the remote.
constexpr CWebText kTexts[] = {
    // The code of the language of this translation, for the pages' lang attribute.
    {"lang", QT_TRANSLATE_NOOP("CWebRemote", "de")},
    {"title", QT_TRANSLATE_NOOP("CWebRemote", "QuorvelMobile")},
    {"pairTitle", QT_TRANSLATE_NOOP("CWebRemote", "Dieses Gerät koppeln")},
    {"pairIntro",
     QT_TRANSLATE_NOOP("CWebRemote",
                       "Geben Sie den sechsstelligen Code ein, den das Bedienfeld unter „Extras“ → "
                       "„Fernbedienung im Netz...“ zeigt, oder den „quorvel-mobile --pair“ auf dem "
                       "Server ausgibt.")},
    {"codeLabel", QT_TRANSLATE_NOOP("CWebRemote", "Code")},
    {"deviceLabel", QT_TRANSLATE_NOOP("CWebRemote", "Name dieses Geräts")},
    {"devicePlaceholder", QT_TRANSLATE_NOOP("CWebRemote", "z. B. Handy Küche")},
    {"pairButton", QT_TRANSLATE_NOOP("CWebRemote", "Koppeln")},
    {"wrongCode", QT_TRANSLATE_NOOP("CWebRemote", "Der Code stimmt nicht oder ist abgelaufen.")},
    {"tooMany", QT_TRANSLATE_NOOP("CWebRemote", "Zu viele Versuche. Bitte warten Sie eine Minute.")},
    {"pairFailed", QT_TRANSLATE_NOOP("CWebRemote", "Das Koppeln ist fehlgeschlagen.")},
    {"disconnected", QT_TRANSLATE_NOOP("CWebRemote", "Verbindung getrennt")},
    {"connecting", QT_TRANSLATE_NOOP("CWebRemote", "Verbindung wird hergestellt...")},
    {"roomMenu", QT_TRANSLATE_NOOP("CWebRemote", "Räume")},
    {"noRooms", QT_TRANSLATE_NOOP("CWebRemote", "Dieses Projekt hat noch keine Räume.")},
    {"editMode", QT_TRANSLATE_NOOP("CWebRemote", "Das Bedienfeld ist im Editiermodus.")},
    {"stateInitial", QT_TRANSLATE_NOOP("CWebRemote", "noch keine Antwort")},
    {"stateReachable", QT_TRANSLATE_NOOP("CWebRemote", "erreichbar")},
    {"stateConfirmed", QT_TRANSLATE_NOOP("CWebRemote", "bestätigt")},
    {"stateSending", QT_TRANSLATE_NOOP("CWebRemote", "wird gesendet")},
    {"stateFailed", QT_TRANSLATE_NOOP("CWebRemote", "fehlgeschlagen")},
    {"on", QT_TRANSLATE_NOOP("CWebRemote", "Ein")},
    {"off", QT_TRANSLATE_NOOP("CWebRemote", "Aus")},
    // %1 is a dimmer's level, 0 to 16.
    {"level", QT_TRANSLATE_NOOP("CWebRemote", "Stufe %1")},
    {"brighter", QT_TRANSLATE_NOOP("CWebRemote", "Heller")},
    {"darker", QT_TRANSLATE_NOOP("CWebRemote", "Dunkler")},
    {"busy", QT_TRANSLATE_NOOP("CWebRemote", "Der letzte Befehl wird noch gesendet.")},
};

QString Translated(const char* text)
{
    return QCoreApplication::translate("CWebRemote", text);
}

} // namespace

QJsonObject WebTexts()
{
    QJsonObject texts;
    for (const CWebText& text : kTexts)
        texts.insert(QLatin1String(text.key), Translated(text.text));
    return texts;
}

QByteArray FillTexts(QByteArray page)
{
    for (const CWebText& text : kTexts)
        page.replace(QByteArray("{{") + text.key + "}}", Translated(text.text).toHtmlEscaped().toUtf8());
    return page;
}
