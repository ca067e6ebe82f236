#include "app/MainFrame.h"

#include "app/EditMenu.h"
#include "app/ScreenCommands.h"
#include "model/HouseModel.h"
#include "res/ResourceIds.h"
#include "view/PlanView.h"

#include <QAction>
#include <QMenuBar>

#include <algorithm>

namespace {

// "[*]" is where Qt shows that the project has unsaved changes.
const char kWindowTitle[] = "QuorvelMobile[*]";
const char kDemoTitle[] = "QuorvelMobile – Demo[*]";

// What a kiosk keeps from running: the designer, the file commands and the window's own
// controls. The room menu's choices stay.
constexpr int kKioskLocked[] = {
    ID_FILE_NEW,     ID_FILE_OPEN,       ID_FILE_SAVE,     ID_FILE_SAVE_AS,  ID_FILE_EXIT,
    ID_EDIT_MODE,    ID_EDIT_UNDO,       ID_EDIT_REDO,     ID_FETCH_ALL,     ID_PLAN_FRAME,
    ID_FULL_SCREEN,  ID_SETTINGS,        ID_CONNECT,       ID_FIT_PLAN,      ID_ADD_ROOM,
    ID_DELETE_ROOM,  ID_ROOM_PROPERTIES, ID_INSERT_SWITCH, ID_INSERT_DIMMER, ID_OBJ_PROPERTIES,
    ID_OBJ_PICTURES, ID_OBJ_DELETE,
};

} // namespace

void CMainFrame::UpdateTitle()
{
    setWindowTitle(QString::fromUtf8(m_model.m_connected.load() ? kWindowTitle : kDemoTitle));
}

void CMainFrame::UpdateMenuStates()
{
    if (m_editMenu)
        m_editMenu->Update();
    if (m_editModeAction)
        m_editModeAction->setChecked(m_model.IsEditMode());
    if (QAction* fit = CommandAction(ID_FIT_PLAN))
        fit->setChecked(m_view->IsFitToWindow());
    if (QAction* frame = CommandAction(ID_PLAN_FRAME))
        frame->setEnabled(m_model.IsEditMode());
}

void CMainFrame::AddWindowKeys()
{
    // On the window, not in a menu, so they work with the menu bar hidden.
    auto* fullScreen = new QAction(this);
    fullScreen->setShortcut(Qt::Key_F11);
    connect(fullScreen, &QAction::triggered, this, [this] { RouteCommand(ID_FULL_SCREEN); });
    addAction(fullScreen);

    // Three keys at once: nobody leaves a wall panel's kiosk by leaning on it.
    auto* quitKiosk = new QAction(this);
    quitKiosk->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Q));
    connect(quitKiosk, &QAction::triggered, this, [this] {
        if (!m_kiosk)
            return;
        m_kioskQuit = true;
        close();
    });
    addAction(quitKiosk);
}

void CMainFrame::SetKiosk(bool kiosk)
{
    m_kiosk = kiosk;
    menuBar()->setVisible(!kiosk);
    if (kiosk && m_model.IsEditMode())
        OnEditMode();
}

bool CMainFrame::IsLockedAway(int id) const
{
    if (!m_kiosk)
        return false;
    return std::find(std::begin(kKioskLocked), std::end(kKioskLocked), id) != std::end(kKioskLocked) ||
           (id >= ID_MOVE_FIRST && id <= ID_COPY_LAST);
}
