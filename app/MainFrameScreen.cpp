#include "app/MainFrame.h"

#include "app/EditMenu.h"
#include "app/ScreenCommands.h"
#include "model/HouseModel.h"
#include "project/ProjectDocument.h"
#include "res/ResourceIds.h"
#include "view/CommandSet.h"
#include "view/PlanView.h"

#include <QAction>
#include <QMenuBar>

namespace {

// "[*]" is where Qt shows that the project has unsaved changes.
const char kWindowTitle[] = QT_TRANSLATE_NOOP("CMainFrame", "QuorvelMobile[*]");
const char kDemoTitle[] = QT_TRANSLATE_NOOP("CMainFrame", "QuorvelMobile – Demo[*]");
// Demo mode while handshakes are retried in the background.
const char kRetryingTitle[] = QT_TRANSLATE_NOOP("CMainFrame", "QuorvelMobile – Gateway nicht erreichbar[*]");

} // namespace

void CMainFrame::UpdateTitle()
{
    const char* title = m_model.m_connected.load()         ? kWindowTitle
                        : m_model.m_retryingGateway.load() ? kRetryingTitle
                                                           : kDemoTitle;
    setWindowTitle(tr(title));
    setWindowModified(m_document.IsModified());
}

void CMainFrame::UpdateMenuStates()
{
    m_commands->UpdateStates();
    if (m_editMenu)
        m_editMenu->Update();
    if (m_editModeAction)
        m_editModeAction->setChecked(m_model.IsEditMode());
    if (QAction* fit = CommandAction(ID_FIT_PLAN))
        fit->setChecked(m_view->IsFitToWindow());
}

void CMainFrame::OnKioskQuit()
{
    if (!m_kiosk)
        return;
    m_kioskQuit = true;
    close();
}

void CMainFrame::SetKiosk(bool kiosk)
{
    m_kiosk = kiosk;
    menuBar()->setVisible(!kiosk);
    if (kiosk && m_model.IsEditMode())
        OnEditMode();
    m_commands->SetKiosk(kiosk);
}
