/*
 * Keeps three menu items and the window's modified mark in step with the undo history and the edit
 * mode, and runs those items' commands. The history's signals lead to Update; a switch of the mode
 * is not connected here, so whoever switches it must call Update. The menu bar must be built
 * before the constructor runs, because its first Update looks the items up by number and skips a
 * missing one.
 */
#include "app/EditMenu.h"

#include "app/MainFrame.h"
#include "model/HouseModel.h"
#include "project/ProjectDocument.h"
#include "res/ResourceIds.h"
#include "view/DesignerCommands.h"
#include "view/PlanView.h"

#include <QAction>
#include <QUndoStack>

namespace {
const char kUndo[] = "Rückgängig";
const char kRedo[] = "Wiederholen";

// "Rückgängig: Verschieben"; the bare word when the step has no name.
QString StepText(const char* word, const QString& step)
{
    const QString text = QString::fromUtf8(word);
    return step.isEmpty() ? text : text + QStringLiteral(": ") + step;
}
} // namespace

CEditMenu::CEditMenu(CHouseModel& model, CProjectDocument& document, CMainFrame& window, CPlanView& view)
    : m_model(model), m_document(document), m_window(window), m_view(view)
{
    QUndoStack& history = m_document.History();
    QObject::connect(&history, &QUndoStack::indexChanged, &m_window, [this] { Update(); });
    // Needed besides indexChanged: marking the stack clean moves no index, yet the modified mark
    // must go.
    QObject::connect(&history, &QUndoStack::cleanChanged, &m_window, [this] { Update(); });
    Update();
}

void CEditMenu::Update()
{
    const QUndoStack& history = m_document.History();
    const bool editMode = m_model.IsEditMode();
    if (QAction* undo = m_window.CommandAction(ID_EDIT_UNDO)) {
        // The text follows the history alone, so outside edit mode a disabled item still names its
        // step.
        undo->setText(StepText(kUndo, history.canUndo() ? history.undoText() : QString()));
        undo->setEnabled(editMode && history.canUndo());
    }
    if (QAction* redo = m_window.CommandAction(ID_EDIT_REDO)) {
        redo->setText(StepText(kRedo, history.canRedo() ? history.redoText() : QString()));
        redo->setEnabled(editMode && history.canRedo());
    }
    if (QAction* fetch = m_window.CommandAction(ID_FETCH_ALL))
        fetch->setEnabled(editMode);
    m_window.setWindowModified(!history.isClean());
}

bool CEditMenu::OnCommand(int id)
{
    // The shortcuts of disabled items do nothing; a command routed from elsewhere must not
    // either, outside edit mode.
    switch (id) {
    case ID_EDIT_UNDO:
        if (m_model.IsEditMode())
            m_document.History().undo();
        // True even when the mode blocked the step, so the frame stops offering the command to
        // others.
        return true;
    case ID_EDIT_REDO:
        if (m_model.IsEditMode())
            m_document.History().redo();
        return true;
    case ID_FETCH_ALL:
        if (m_model.IsEditMode())
            m_view.Designer().FetchAllIntoPlan();
        return true;
    default:
        return false;
    }
}
