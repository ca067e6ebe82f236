#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTranslator>

// The language the program speaks: German, the language its texts are written in, or one of
// the translations built into it. A language is named by its code ("de", "en").

// The codes of the languages the program has, German first.
QStringList AvailableLanguages();

// The language for this run. A setting naming an available language wins; otherwise the
// system's languages decide in their order of preference, the first available one; the "C"
// and POSIX locales are the program's own German, and any other language gets English.
QString ChooseLanguage(const QString& setting, const QLocale& system);

// The program's translation and Qt's own (the standard dialogs' buttons, the command-line
// parser's messages) for one language, loaded once. Translators belong to one application
// object, and the command line is read under a core application before the widgets' one
// exists, so Install puts them on whichever is current. German needs no translation of the
// program's texts; Qt's German comes from the system's Qt translations when installed.
class CTranslations
{
public:
    explicit CTranslations(const QString& language);
    CTranslations(const CTranslations&) = delete;
    CTranslations& operator=(const CTranslations&) = delete;

    // Installs the loaded translators on the current application object; false without one.
    bool Install();
    // Takes them off again (they also go with their application object).
    void Remove();

    const QString& Language() const { return m_language; }
    // Whether the program's own translation (not needed for German) and Qt's were found.
    bool HasProgramTranslation() const { return m_programLoaded; }
    bool HasQtTranslation() const { return m_qtLoaded; }

private:
    QString m_language;
    QTranslator m_program;
    QTranslator m_qt;
    bool m_programLoaded = false;
    bool m_qtLoaded = false;
};
