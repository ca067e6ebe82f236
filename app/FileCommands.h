#pragma once

#include "app/ExampleCopy.h"

#include <QString>

class CCommandSet;
class CPlanView;
class CProjectDocument;
class QWidget;

// The "Datei" menu: "Neu", "Öffnen", "Speichern", "Speichern unter" and "Beenden", and the
// load of the project at start-up. The document the application owns holds the current file:
// its name, whether it loaded, and whether there are unsaved changes. What the package
// installed is never saved over, by root neither: the installed example opens as the user's
// own copy (however it is reached: "Öffnen", the command line, the last project), and a save
// onto any other file below the package's data folder asks for another name.
class CFileCommands
{
public:
    // window: the main window, which parents the dialogs and closes at "Beenden"; view: the
    // plan, told when a load replaced the project under it.
    CFileCommands(CProjectDocument& document, QWidget& window, CPlanView& view);

    // The project of the start: one named on the command line, which becomes the current
    // file as "Öffnen" would make it; else (or when it does not load) the one named by the
    // document's current file; else the built-in empty project. A file that exists but does
    // not load is named in a message; if it is the current file, "Speichern" then asks for a
    // name rather than writing the empty project over it. A file name whose file does not
    // exist stays the current one without a word: Save creates the file there.
    void StartupLoad(const QString& commandLineProject = QString());

    // Binds "Neu", "Öffnen", "Speichern", "Speichern unter" and "Beenden".
    void BindCommands(CCommandSet& commands);
    void OnFileNew();
    void OnFileOpen();
    bool OnFileSave();
    bool OnFileSaveAs();
    void OnFileExit();

    // Where the installed example and the package's data lie; the installed program's by
    // default.
    void SetExamplePlaces(const CExamplePlaces& places) { m_places = places; }

    // Before the project goes (exit, "Neu", "Öffnen"): with unsaved changes, asks whether to
    // save them. True when the project may go: the changes were saved, or the user chose
    // "Nein". False for "Abbrechen", Escape, or a save that failed.
    bool MaySave();

private:
    bool SaveTo(const QString& path);
    // Loads path at start-up; a file that exists but does not load is reported.
    bool LoadAtStartup(const QString& path);
    // The user's copy in the place of the installed example (made on first use), else path.
    // note tells of a copy taken in its place.
    QString OwnCopyOf(const QString& path, QString& note) const;

    CProjectDocument& m_document;
    QWidget& m_window;
    CPlanView& m_view;
    CExamplePlaces m_places = InstalledExamplePlaces();
};
