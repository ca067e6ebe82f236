#pragma once

#include <QString>

class CHouseModel;
class CPlanView;
class CProjectDocument;
class QWidget;

// The "Datei" menu: "Öffnen", "Speichern", "Speichern unter" and "Beenden", and the load of
// the project at start-up. The project's file name lives in the model; the document is the
// one the application owns.
class CFileCommands
{
public:
    // window: the main window, which parents the dialogs and closes at "Beenden"; view: the
    // plan, told when a load replaced the project under it.
    CFileCommands(CHouseModel& model, CProjectDocument& document, QWidget& window, CPlanView& view);

    // The project of the start: one named on the command line, which becomes the current
    // file as "Öffnen" would make it; else (or when it does not load) the one named by the
    // model's file name; else the built-in empty project. A file name whose file cannot be
    // loaded stays the current one: Save creates the file there.
    void StartupLoad(const QString& commandLineProject = QString());

    // A command by its number; true when it is one of these.
    bool OnCommand(int id);
    void OnFileOpen();
    bool OnFileSave();
    bool OnFileSaveAs();
    void OnFileExit();

    // The question of "Beenden" (save the changes?) and the save it may lead to, once per
    // exit: closing the main window runs it too, so no way out loses changes unasked.
    void PrepareExit();

private:
    bool SaveTo(const QString& path);

    CHouseModel& m_model;
    CProjectDocument& m_document;
    QWidget& m_window;
    CPlanView& m_view;
    bool m_exitPrepared = false;
};
