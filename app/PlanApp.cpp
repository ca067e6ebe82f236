#include "app/PlanApp.h"

#include "app/FileCommands.h"
#include "app/GatewayLink.h"
#include "app/MainFrame.h"
#include "app/PanelClock.h"
#include "app/PanelWatch.h"
#include "app/ScreenFit.h"
#include "dialogs/AboutDlg.h"
#include "dialogs/PanelDlg.h"
#include "dialogs/SettingsDlg.h"
#include "dialogs/UserPrompts.h"
#include "gateway/SendWorker.h"
#include "model/HouseModel.h"
#include "model/Settings.h"
#include "project/ProjectDocument.h"
#include "res/ApplicationIcon.h"
#include "res/ResourceIds.h"
#include "view/CommandSet.h"
#include "view/PlanView.h"

#include <QApplication>

namespace {

// A touch panel driven straight through the frame buffer or EGL has no window manager to size
// the window, so the plan fills the whole screen there.
bool RunsWithoutDesktop()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("linuxfb") || platform == QLatin1String("eglfs");
}
} // namespace

CPlanApp::CPlanApp(CHouseModel& model, const QString& projectArgument)
    : m_model(model), m_projectArgument(projectArgument),
      m_document(std::make_unique<CProjectDocument>(model)),
      m_link(std::make_unique<CGatewayLink>(model, *m_document))
{
    QString fileName;
    if (ReadFileNameSetting(fileName))
        m_document->SetFileName(fileName);
}

CPlanApp::~CPlanApp()
{
    // The worker calls back into the plan, so it ends before the frame does; then the
    // project's name is stored, and where a desktop window was left. The retries end first:
    // nothing is to connect any more.
    m_link->Stop();
    m_worker.reset();
    m_panelWatch.reset();
    if (m_frame && m_frame->isVisible() && !m_kiosk && !RunsWithoutDesktop())
        WriteWindowGeometrySetting(m_frame->saveGeometry());
    m_link->SetFrame(nullptr);
    m_frame.reset();
    WriteFileNameSetting(m_document->GetFileName());
}

bool CPlanApp::Startup()
{
    QApplication::setWindowIcon(ApplicationIcon());

    // Until a handshake proves the gateway, the program runs in demo mode.
    m_model.m_connected = false;
    // The frame builds the plan view and loads the project; then the worker starts on it.
    m_frame = std::make_unique<CMainFrame>(m_model, *m_document, this);
    m_frame->FileCommands().StartupLoad(m_projectArgument);
    CPlanView* view = &m_frame->View();
    m_worker = std::make_unique<CSendWorker>(
        m_model, [view] { view->RequestRedraw(); }, m_link->WorkerReport());
    m_worker->Start();
    ShowFrame();
    StartPanelWatch();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    m_link->SetFrame(m_frame.get());
    m_link->SetKiosk(m_kiosk);
    m_link->ConnectAtStartup();
    return true;
}

void CPlanApp::StartPanelWatch()
{
    m_panelWatch = std::make_unique<CPanelWatch>(*m_frame, m_frame->View(), CPanelClock::System());
    m_panelWatch->SetIdleReturn(ReadIdleReturnSetting(m_kiosk));
    m_panelWatch->SetNight(ReadNightSetting());
}

void CPlanApp::ShowFrame()
{
    m_frame->SetKiosk(m_kiosk);
    if (m_kiosk || RunsWithoutDesktop()) {
        ShowWholeScreen(*m_frame);
        return;
    }
    // A window the desktop sizes comes back where it was left; a first one is as large as the
    // loaded project's frame.
    if (!m_frame->restoreGeometry(ReadWindowGeometrySetting()))
        m_frame->FitWindowToPlan();
    m_frame->show();
}

void CPlanApp::BindCommands(CCommandSet& commands)
{
    commands.Bind(CommandOwner::Application, ID_APP_ABOUT, [this] { OnAbout(); });
    commands.Bind(CommandOwner::Application, ID_SETTINGS, [this] { OnSettings(); });
    commands.Bind(CommandOwner::Application, ID_CONNECT, [this] { m_link->OnConnect(); });
    commands.Bind(CommandOwner::Application, ID_PANEL, [this] { OnPanel(); });
    // There is no help to show; the number is answered all the same.
    commands.Bind(CommandOwner::Application, ID_HELP, [] {});
}

void CPlanApp::OnAbout()
{
    CAboutDlg dialog(m_frame.get());
    CUserPrompts::Instance().RunDialog(dialog);
}

void CPlanApp::OnPanel()
{
    CPanelDlg dialog(m_frame.get());
    dialog.m_idleReturn = m_panelWatch ? m_panelWatch->IdleReturn() : ReadIdleReturnSetting(m_kiosk);
    dialog.m_night = m_panelWatch ? m_panelWatch->Night() : ReadNightSetting();
    if (CUserPrompts::Instance().RunDialog(dialog) != QDialog::Accepted)
        return;
    WriteIdleReturnSetting(dialog.m_idleReturn);
    WriteNightSetting(dialog.m_night);
    if (m_panelWatch) {
        m_panelWatch->SetIdleReturn(dialog.m_idleReturn);
        m_panelWatch->SetNight(dialog.m_night);
    }
}

void CPlanApp::OnSettings()
{
    CSettingsDlg dialog(m_frame.get());
    dialog.m_sendTimeout = m_model.m_sendTimeout;
    dialog.m_tries = m_model.m_sendAttempts;
    if (CUserPrompts::Instance().RunDialog(dialog) != QDialog::Accepted)
        return;
    m_model.m_sendTimeout = dialog.m_sendTimeout;
    m_model.m_sendAttempts = dialog.m_tries;
}
