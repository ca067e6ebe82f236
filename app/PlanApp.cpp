#include "app/PlanApp.h"

#include "app/FileCommands.h"
#include "app/GatewayLink.h"
#include "app/MainFrame.h"
#include "app/PanelClock.h"
#include "app/PanelWatch.h"
#include "app/RecoveryOffer.h"
#include "app/ScreenFit.h"
#include "app/SessionEnd.h"
#include "dialogs/AboutDlg.h"
#include "dialogs/PanelDlg.h"
#include "dialogs/SettingsDlg.h"
#include "dialogs/UserPrompts.h"
#include "dialogs/WebRemoteDlg.h"
#include "gateway/SendWorker.h"
#include "model/HouseModel.h"
#include "model/Settings.h"
#include "project/ActorStateFile.h"
#include "project/ActorStateKeeper.h"
#include "project/ProjectDocument.h"
#include "remote/WebRemote.h"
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
      m_stateKeeper(std::make_unique<CActorStateKeeper>(model.m_actorStates, ActorStateFilePath())),
      m_document(std::make_unique<CProjectDocument>(model)),
      m_link(std::make_unique<CGatewayLink>(model, *m_document)),
      m_webRemote(std::make_unique<CWebRemote>(model, &m_document->History(), WebRemoteDevicesPath()))
{
    m_stateKeeper->Load();
    QString fileName;
    if (ReadFileNameSetting(fileName))
        m_document->SetFileName(fileName);
}

CPlanApp::~CPlanApp()
{
    // Nothing listens on the network once the program ends. The worker calls back into the
    // plan, so it ends before the frame does; then the project's name is stored, and where a
    // desktop window was left. The retries end first: nothing is to connect any more.
    m_webRemote.reset();
    if (m_queuedSubscription)
        m_model.m_events.Unsubscribe(m_queuedSubscription);
    m_link->Stop();
    m_worker.reset();
    m_panelWatch.reset();
    // Nothing records any more: what the worker last took note of goes to disk.
    m_stateKeeper.reset();
    if (m_session) {
        // A window still open (the program's object goes first) keeps its place too.
        if (m_frame && m_frame->isVisible())
            m_session->StoreWindowPlace();
        m_session->Finish();
        m_session.reset();
    }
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
    CModelEvents& events = m_model.m_events;
    m_worker = std::make_unique<CSendWorker>(
        m_model,
        [view, &events] {
            view->RequestRedraw();
            events.PostStatesChanged();
        },
        m_link->WorkerReport());
    m_worker->Start();
    // A command from a browser changes a picture on the plan just as a tap does.
    CModelEvents::CListener queued;
    queued.actorQueued = [view](const std::shared_ptr<CActor>&, const CModelEvents::CQueued&) {
        view->RequestRedraw();
    };
    m_queuedSubscription = events.Subscribe(std::move(queued));
    StartWebRemote();
    ShowFrame();
    StartPanelWatch();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Work an earlier run could not save is offered back before anything else is asked.
    if (OfferRecovery(*m_document, m_frame.get()))
        m_frame->View().ProjectChanged();
    m_session = std::make_unique<CSessionEnd>(*m_document, *m_frame, m_kiosk || RunsWithoutDesktop());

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
    if (!RestoreWindowPlace(*m_frame))
        m_frame->FitWindowToPlan();
    m_frame->show();
}

void CPlanApp::StartWebRemote()
{
    if (!ReadWebRemoteSetting())
        return;
    const int port = m_webRemotePort ? m_webRemotePort : ReadWebRemotePortSetting();
    // A port that cannot be had is said in the dialog when the user looks; the panel runs on.
    m_webRemote->Start(quint16(port));
}

void CPlanApp::OnWebRemote()
{
    const int port = m_webRemote->IsRunning()
                         ? m_webRemote->Port()
                         : (m_webRemotePort ? m_webRemotePort : ReadWebRemotePortSetting());
    CWebRemoteDlg dialog(*m_webRemote, m_webRemote->IsRunning(), port, m_frame.get());
    CUserPrompts::Instance().RunDialog(dialog);
    WriteWebRemoteSetting(dialog.m_on);
    WriteWebRemotePortSetting(dialog.m_port);
}

void CPlanApp::BindCommands(CCommandSet& commands)
{
    commands.Bind(CommandOwner::Application, ID_APP_ABOUT, [this] { OnAbout(); });
    commands.Bind(CommandOwner::Application, ID_SETTINGS, [this] { OnSettings(); });
    commands.Bind(CommandOwner::Application, ID_CONNECT, [this] { m_link->OnConnect(); });
    commands.Bind(CommandOwner::Application, ID_PANEL, [this] { OnPanel(); });
    commands.Bind(CommandOwner::Application, ID_WEB_REMOTE, [this] { OnWebRemote(); });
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
