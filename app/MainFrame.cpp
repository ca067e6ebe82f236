#include "app/MainFrame.h"

#include "app/EditMenu.h"
#include "app/FileCommands.h"
#include "app/PlanApp.h"
#include "app/ScreenCommands.h"
#include "app/ScreenFit.h"
#include "dialogs/BusyHandshake.h"
#include "model/HouseModel.h"
#include "res/MenuResources.h"
#include "res/ResourceIds.h"
#include "view/DimmerControls.h"
#include "view/PlanView.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

CMainFrame::CMainFrame(CHouseModel& model, CProjectDocument& document, CPlanApp* app)
    : m_model(model), m_app(app), m_view(new CPlanView(model, document, this)),
      m_fileCommands(std::make_unique<CFileCommands>(model, document, *this, *m_view)),
      m_screenCommands(std::make_unique<CScreenCommands>(model, document, *this, *m_view))
{
    UpdateTitle();
    setCentralWidget(m_view);
    setFocusProxy(m_view);
    // Menus the view tracks itself hand their choice back here, after the menu has closed.
    connect(m_view, &CPlanView::commandPosted, this, &CMainFrame::RouteCommand, Qt::QueuedConnection);
    BuildMenuBar();
    m_editMenu = std::make_unique<CEditMenu>(model, document, *this, *m_view);
    AddWindowKeys();

    FitWindowToPlan();
}

void CMainFrame::FitWindowToPlan()
{
    // The plan is drawn for its frame, so a new window gives it that much room, as far as the
    // screen has it: a larger frame is shown scaled down, never in a window beyond the screen.
    auto barHeight = [this](int width) {
        if (menuBar()->isNativeMenuBar() || menuBar()->isHidden())
            return 0;
        const int height = menuBar()->heightForWidth(width);
        return height < 0 ? menuBar()->sizeHint().height() : height;
    };
    QSize available;
    if (const QScreen* shown = screen()) {
        // The window manager's frame around the window is known once it was shown.
        const QSize decoration = isVisible() ? frameGeometry().size() - geometry().size() : QSize(0, 0);
        available = shown->availableGeometry().size() - decoration;
    }
    resize(FirstWindowSize(m_model.m_planSize, barHeight, available));
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::BuildMenuBar()
{
    for (const CMenuItemDesc& popup : MenuResource(IDR_MAINFRAME).popup) {
        QMenu* menu = BuildPopupMenu(popup, this);
        menuBar()->addMenu(menu);
        connect(menu, &QMenu::triggered, this,
                [this](QAction* action) { RouteCommand(action->data().toInt()); });
        // The check marks follow the model even if something else switched the mode.
        connect(menu, &QMenu::aboutToShow, this, [this] { UpdateMenuStates(); });
    }
    m_editModeAction = CommandAction(ID_EDIT_MODE);
    if (m_editModeAction) {
        // The program always starts in run mode.
        m_editModeAction->setCheckable(true);
        m_editModeAction->setChecked(false);
    }
    if (QAction* fit = CommandAction(ID_FIT_PLAN))
        fit->setCheckable(true);
    UpdateMenuStates();
}

QAction* CMainFrame::CommandAction(int id) const
{
    for (QAction* top : menuBar()->actions()) {
        if (!top->menu())
            continue;
        for (QAction* action : top->menu()->actions()) {
            if (!action->isSeparator() && action->data().toInt() == id)
                return action;
        }
    }
    return nullptr;
}

bool CMainFrame::RouteCommand(int id)
{
    if (id == 0)
        return false;
    if (IsLockedAway(id))
        return true;
    if (m_view->OnCommand(id) || m_fileCommands->OnCommand(id) || m_editMenu->OnCommand(id) ||
        m_screenCommands->OnCommand(id))
        return true;
    if (id == ID_EDIT_MODE) {
        OnEditMode();
        return true;
    }
    return m_app && m_app->OnCommand(id);
}

void CMainFrame::OnEditMode()
{
    if (m_model.IsEditMode()) {
        m_model.SetEditMode(false);
        if (m_editModeAction)
            m_editModeAction->setChecked(false);
        m_editMenu->Update();
        m_view->EditModeChanged();
        return;
    }
    m_model.SetEditMode(true);
    m_editMenu->Update();
    m_view->EditModeChanged();
    if (m_editModeAction)
        m_editModeAction->setChecked(true);

    // A slider or "+"/"-" buttons shown in run mode would be in the designer's way. The dimmers
    // stay opened: whether the controls come back is the dimmer controls' own business.
    if (CRoom* room = m_model.CurrentRoom())
        m_view->DimmerControls().HideRoomDimmerControls(*room);
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // A handshake holds the program until it ends; the close can be asked for again then. A
    // kiosk closes only by its own keys.
    if (IsHandshakeRunning() || (m_kiosk && !m_kioskQuit)) {
        event->ignore();
        return;
    }
    // Closing the window is "Beenden": the same question, the same save, and the window
    // stays when the user cancels or the save fails.
    if (m_fileCommands->MaySave())
        event->accept();
    else
        event->ignore();
}
