#include "app/EditMenu.h"

#include "app/MainFrame.h"
#include "project/ProjectDocument.h"
#include "res/ResourceIds.h"
#include "view/CommandSet.h"
#include "view/DesignerCommands.h"
#include "view/PlanView.h"

#include <QAction>
#include <QCoreApplication>
#include <QUndoStack>

namespace {
// "Rückgängig: Verschieben"; the command's own text when the step has no name.
QString StepText(int id, const QString& step)
{
    const CCommandRow* row = FindCommandRow(id);
    const QString text = row ? CommandText(row->text) : QString();
    //: An undo or redo menu item: %1 is "Rückgängig" or "Wiederholen", %2 the step it takes back or again.
    return step.isEmpty() ? text : QCoreApplication::translate("CEditMenu", "%1: %2").arg(text, step);
}
} // namespace

CEditMenu::CEditMenu(CProjectDocument& document, CMainFrame& window, CPlanView& view)
    : m_document(document), m_window(window), m_view(view)
{
    QUndoStack& history = m_document.History();
    QObject::connect(&history, &QUndoStack::indexChanged, &m_window, [this] { Update(); });
    QObject::connect(&history, &QUndoStack::cleanChanged, &m_window, [this] { Update(); });
    Update();
}

void CEditMenu::Update()
{
    const QUndoStack& history = m_document.History();
    if (m_commands)
        m_commands->UpdateStates();
    if (QAction* undo = m_window.CommandAction(ID_EDIT_UNDO))
        undo->setText(StepText(ID_EDIT_UNDO, history.canUndo() ? history.undoText() : QString()));
    if (QAction* redo = m_window.CommandAction(ID_EDIT_REDO))
        redo->setText(StepText(ID_EDIT_REDO, history.canRedo() ? history.redoText() : QString()));
}

void CEditMenu::BindCommands(CCommandSet& commands)
{
    m_commands = &commands;
    commands.Bind(CommandOwner::EditMenu, ID_EDIT_UNDO, [this] { m_document.History().undo(); });
    commands.Bind(CommandOwner::EditMenu, ID_EDIT_REDO, [this] { m_document.History().redo(); });
    commands.Bind(CommandOwner::EditMenu, ID_FETCH_ALL, [this] { m_view.Designer().FetchAllIntoPlan(); });
    Update();
}
