#pragma once

#include <QString>

class CCommandSet;
class CHouseModel;
class CPlanView;
class CProjectDocument;
class QWidget;

// The "Datei" menu: "Neu", "Öffnen", "Speichern", "Speichern unter" and "Beenden", and the
// load of the project at start-up. The project's file name lives in the model; the document
// is the one the application owns, and its history tells whether there are unsaved changes.
class CFileCommands
{
public:
    // window: the main window, which parents the dialogs and closes at "Beenden"; view: the
    // plan, told when a load replaced the project under it.
    CFileCommands(CHouseModel& model, CProjectDocument& document, QWidget& window, CPlanView& view);

    // The project of the start: one named on the command line, which becomes the current
    // file as "Öffnen" would make it; else (or when it does not load) the one named by the
    // model's file name; else the built-in empty project. A file that exists but does not
    // load is named in a message; if it is the model's file, "Speichern" then asks for a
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

    // Before the project goes (exit, "Neu", "Öffnen"): with unsaved changes, asks whether to
    // save them. True when the project may go: the changes were saved, or the user chose
    // "Nein". False for "Abbrechen", Escape, or a save that failed.
    bool MaySave();

private:
    bool SaveTo(const QString& path);
    // Loads path at start-up; a file that exists but does not load is reported.
    bool LoadAtStartup(const QString& path);

    CHouseModel& m_model;
    CProjectDocument& m_document;
    QWidget& m_window;
    CPlanView& m_view;
    // The model's file name is one that exists but did not load: it must not be overwritten
    // by the project shown in its place.
    bool m_fileNotLoaded = false;
};
