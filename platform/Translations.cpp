#include "platform/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>

namespace {

const char kSourceLanguage[] = "de";
const char kFallbackLanguage[] = "en";
// Where the build puts the compiled translations: ":/i18n/quorvel-mobile_<code>.qm".
const char kTranslationFolder[] = ":/i18n";
const char kTranslationPrefix[] = "quorvel-mobile_";
const char kQtTranslationPrefix[] = "qtbase_";

// "en", "EN ", "en_GB", "en-GB" and "en_GB.UTF-8" all name English.
QString LanguageCode(const QString& name)
{
    const QString lower = name.trimmed().toLower();
    qsizetype end = 0;
    while (end < lower.size() && lower[end] >= QLatin1Char('a') && lower[end] <= QLatin1Char('z'))
        ++end;
    return lower.left(end);
}

} // namespace

QStringList AvailableLanguages()
{
    QStringList languages{QString::fromLatin1(kSourceLanguage)};
    const QString prefix = QString::fromLatin1(kTranslationPrefix);
    const QStringList files = QDir(QString::fromLatin1(kTranslationFolder))
                                  .entryList({prefix + QStringLiteral("*.qm")}, QDir::Files);
    for (const QString& file : files) {
        const QString code = file.mid(prefix.size()).chopped(3);
        if (!languages.contains(code))
            languages << code;
    }
    return languages;
}

QString ChooseLanguage(const QString& setting, const QLocale& system)
{
    const QStringList available = AvailableLanguages();
    const QString chosen = LanguageCode(setting);
    if (available.contains(chosen))
        return chosen;
    for (const QString& name : system.uiLanguages()) {
        const QString code = LanguageCode(name);
        if (code == QLatin1String("c") || code == QLatin1String("posix"))
            return QString::fromLatin1(kSourceLanguage);
        if (available.contains(code))
            return code;
    }
    if (system.language() == QLocale::C)
        return QString::fromLatin1(kSourceLanguage);
    const QString fallback = QString::fromLatin1(kFallbackLanguage);
    return available.contains(fallback) ? fallback : QString::fromLatin1(kSourceLanguage);
}

CTranslations::CTranslations(const QString& language) : m_language(language)
{
    if (m_language != QLatin1String(kSourceLanguage))
        m_programLoaded = m_program.load(QString::fromLatin1(kTranslationPrefix) + m_language,
                                         QString::fromLatin1(kTranslationFolder));
    m_qtLoaded = m_qt.load(QString::fromLatin1(kQtTranslationPrefix) + m_language,
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

bool CTranslations::Install()
{
    if (!QCoreApplication::instance())
        return false;
    if (m_qtLoaded)
        QCoreApplication::installTranslator(&m_qt);
    if (m_programLoaded)
        QCoreApplication::installTranslator(&m_program);
    return true;
}

void CTranslations::Remove()
{
    if (!QCoreApplication::instance())
        return;
    QCoreApplication::removeTranslator(&m_program);
    QCoreApplication::removeTranslator(&m_qt);
}
