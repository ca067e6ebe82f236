#pragma once

class CHouseModel;
class CMainFrame;
class CPlanView;
class CProjectDocument;

// The designer's part of "Bearbeiten": "Rückgängig" and "Wiederholen" on the project's
// history, and "Alle Objekte in den Plan holen". Its items are usable only in edit mode, and
// undo and redo only when there is a step to take; their texts name that step. It also shows
// unsaved changes in the window title, the Qt way ("QuorvelMobile[*]").
class CEditMenu
{
public:
    CEditMenu(CHouseModel& model, CProjectDocument& document, CMainFrame& window, CPlanView& view);

    // A command by its number; true when it is one of these.
    bool OnCommand(int id);
    // Brings the items' texts and their enabled state up to date; after a switch of the mode.
    void Update();

private:
    CHouseModel& m_model;
    CProjectDocument& m_document;
    CMainFrame& m_window;
    CPlanView& m_view;
};
