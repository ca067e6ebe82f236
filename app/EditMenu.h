#pragma once

class CCommandSet;
class CMainFrame;
class CPlanView;
class CProjectDocument;

// The designer's part of "Bearbeiten": "Rückgängig" and "Wiederholen" on the project's
// history, and "Alle Objekte in den Plan holen". The command table lets them run only in edit
// mode, and undo and redo only when there is a step to take; their texts name that step.
class CEditMenu
{
public:
    CEditMenu(CProjectDocument& document, CMainFrame& window, CPlanView& view);

    // Binds undo, redo and fetch; the commands' states follow every step of the history.
    void BindCommands(CCommandSet& commands);
    // Brings the items' texts and the commands' states up to date; after a switch of the mode.
    void Update();

private:
    CProjectDocument& m_document;
    CMainFrame& m_window;
    CPlanView& m_view;
    CCommandSet* m_commands = nullptr;
};
