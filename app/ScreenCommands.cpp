#include "app/ScreenCommands.h"

#include "app/ScreenFit.h"
#include "dialogs/PlanFrameDlg.h"
#include "dialogs/UserPrompts.h"
#include "model/HouseModel.h"
#include "model/Settings.h"
#include "project/ProjectDocument.h"
#include "res/ResourceIds.h"
#include "view/CommandSet.h"
#include "view/PlanView.h"

#include <QMainWindow>
#include <QUndoCommand>
#include <QUndoStack>

namespace {

// A new plan frame as one step of the designer's history.
class CPlanFrameEdit : public QUndoCommand
{
public:
    CPlanFrameEdit(CProjectDocument& document, CPlanView& view, const QSize& before, const QSize& after)
        : QUndoCommand(QStringLiteral("Planrahmen")), m_document(document), m_view(view), m_before(before),
          m_after(after)
    {
    }
    void redo() override { Apply(m_after); }
    void undo() override { Apply(m_before); }

private:
    void Apply(const QSize& frame)
    {
        // The view is told only when the document returns true for the new size.
        if (m_document.SetPlanSize(frame))
            m_view.ProjectChanged();
    }

    CProjectDocument& m_document;
    CPlanView& m_view;
    QSize m_before;
    QSize m_after;
};

} // namespace

CScreenCommands::CScreenCommands(CHouseModel& model, CProjectDocument& document, QMainWindow& window,
                                 CPlanView& view)
    : m_model(model), m_document(document), m_window(window), m_view(view)
{
    m_view.SetFitToWindow(ReadFitPlanSetting());
}

void CScreenCommands::BindCommands(CCommandSet& commands)
{
    commands.Bind(CommandOwner::ScreenCommands, ID_FIT_PLAN, [this] { OnFitPlan(); });
    commands.Bind(CommandOwner::ScreenCommands, ID_PLAN_FRAME, [this] { OnPlanFrame(); });
    commands.Bind(CommandOwner::ScreenCommands, ID_FULL_SCREEN, [this] { OnFullScreen(); });
}

void CScreenCommands::OnFitPlan()
{
    const bool fit = !m_view.IsFitToWindow();
    m_view.SetFitToWindow(fit);
    WriteFitPlanSetting(fit);
}

void CScreenCommands::OnPlanFrame()
{
    CPlanFrameDlg dialog(&m_window);
    dialog.m_frame = m_model.m_planSize;
    dialog.m_windowSize = m_view.size();
    if (CUserPrompts::Instance().RunDialog(dialog) != QDialog::Accepted ||
        dialog.m_frame == m_model.m_planSize)
        return;
    SetPlanFrame(dialog.m_frame);
}

void CScreenCommands::SetPlanFrame(const QSize& frame)
{
    // The stack takes ownership and calls redo() inside push, which is what applies the frame. The
    // old size is copied into the command before that, so undo can restore it.
    m_document.History().push(new CPlanFrameEdit(m_document, m_view, m_model.m_planSize, frame));
}

void CScreenCommands::OnFullScreen()
{
    if (IsWholeScreen(m_window))
        LeaveWholeScreen(m_window);
    else
        ShowWholeScreen(m_window);
}
