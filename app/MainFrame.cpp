#include "app/MainFrame.h"

#include "app/EditMenu.h"
#include "app/FileCommands.h"
#include "app/PlanApp.h"
#include "app/ScreenCommands.h"
#include "app/ScreenFit.h"
#include "dialogs/BusyHandshake.h"
#include "model/HouseModel.h"
#include "project/ProjectDocument.h"
#include "res/ResourceIds.h"
#include "view/CommandSet.h"
#include "view/DimmerControls.h"
#include "view/PlanView.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QUndoStack>

CMainFrame::CMainFrame(CHouseModel& model, CProjectDocument& document, CPlanApp* app)
    : m_model(model), m_document(document), m_app(app),
      m_commands(std::make_unique<CCommandSet>(model, document.History())),
      m_view(new CPlanView(model, document, this, m_commands.get())),
      m_fileCommands(std::make_unique<CFileCommands>(document, *this, *m_view)),
      m_screenCommands(std::make_unique<CScreenCommands>(model, document, *this, *m_view))
{
    UpdateTitle();
    connect(&document.History(), &QUndoStack::cleanChanged, this, [this] { UpdateTitle(); });
    connect(&document.History(), &QUndoStack::indexChanged, this, [this] { UpdateTitle(); });
    setCentralWidget(m_view);
    setFocusProxy(m_view);
    // Menus the view tracks itself hand their choice back here, after the menu has closed.
    connect(m_view, &CPlanView::commandPosted, this, &CMainFrame::RunCommand, Qt::QueuedConnection);
    m_editMenu = std::make_unique<CEditMenu>(document, *this, *m_view);
    BindCommands();
    m_fileCommands->BindCommands(*m_commands);
    m_editMenu->BindCommands(*m_commands);
    m_screenCommands->BindCommands(*m_commands);
    if (m_app)
        m_app->BindCommands(*m_commands);
    BuildMenuBar();
    // On the window, not only in the menus: the keys work with the menu bar hidden.
    addActions(m_commands->Actions());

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
    for (const CMenuRow& row : MenuTable()) {
        if (row.resource != IDR_MAINFRAME || row.parent != CommandPlace::None)
            continue;
        QMenu* menu = m_commands->BuildMenu(row.place, this);
        menuBar()->addMenu(menu);
        // The check marks follow the model even if something else switched the mode.
        connect(menu, &QMenu::aboutToShow, this, [this] { UpdateMenuStates(); });
    }
    // The program always starts in run mode.
    m_editModeAction = CommandAction(ID_EDIT_MODE);
    if (m_editModeAction)
        m_editModeAction->setChecked(false);
    UpdateMenuStates();
}

void CMainFrame::BindCommands()
{
    m_commands->Bind(CommandOwner::Frame, ID_EDIT_MODE, [this] { OnEditMode(); });
    m_commands->Bind(CommandOwner::Frame, ID_KIOSK_QUIT, [this] { OnKioskQuit(); });
}

QAction* CMainFrame::CommandAction(int id) const
{
    return m_commands->Action(id);
}

bool CMainFrame::RunCommand(int id)
{
    return m_commands->Dispatch(id);
}

void CMainFrame::OnEditMode()
{
    if (m_model.IsEditMode()) {
        m_model.SetEditMode(false);
        if (m_editModeAction)
            m_editModeAction->setChecked(false);
        UpdateMenuStates();
        m_view->EditModeChanged();
        return;
    }
    m_model.SetEditMode(true);
    UpdateMenuStates();
    m_view->EditModeChanged();
    if (m_editModeAction)
        m_editModeAction->setChecked(true);

    // A slider or "+"/"-" buttons shown in run mode would be in the designer's way. The dimmers
    // stay opened: whether the controls come back is the dimmer controls' own business.
    if (CRoom* room = m_model.CurrentRoom())
        m_view->DimmerControls().HideRoomDimmerControls(*room);
}

void CMainFrame::CloseWithoutQuestion()
{
    m_closeUnasked = true;
    close();
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // A handshake holds the program until it ends; the close can be asked for again then. A
    // kiosk closes only by its own keys.
    if (IsHandshakeRunning() || (m_kiosk && !m_kioskQuit && !m_closeUnasked)) {
        event->ignore();
        return;
    }
    if (m_closeUnasked) {
        event->accept();
        return;
    }
    // Closing the window is "Beenden": the same question, the same save, and the window
    // stays when the user cancels or the save fails.
    if (m_fileCommands->MaySave())
        event->accept();
    else
        event->ignore();
}
