#pragma once

#include <QString>

#include <memory>

class CActorStateKeeper;
class CSessionEnd;
class CCommandSet;
class CGatewayLink;
class CHouseModel;
class CMainFrame;
class CPanelWatch;
class CProjectDocument;
class CSendWorker;
class CWebRemote;

// The application object: brings the program up in order (settings, main frame with the plan
// and the project, the worker, the gateway link: handshake, retries, the connect dialog),
// handles the "Extras" commands, and stores the current project's name when it ends. It owns
// the project document, the worker thread and the main frame, and works on the model it is
// handed. Lives beside the QApplication, which must exist first, with the translators of the
// program's language already on it (main installs them, see platform/Translations.h).
class CPlanApp
{
public:
    // Reads "filename" as the document's current file. A project named on the command line is opened at
    // start-up in its place, as "Öffnen" would; one that does not load is ignored.
    explicit CPlanApp(CHouseModel& model, const QString& projectArgument = QString());
    // Writes "filename" from the document, so the next start reopens the current project.
    ~CPlanApp();
    CPlanApp(const CPlanApp&) = delete;
    CPlanApp& operator=(const CPlanApp&) = delete;

    // A wall panel's kiosk (see CMainFrame::SetKiosk); set before Startup.
    void SetKiosk(bool kiosk) { m_kiosk = kiosk; }
    // The web remote's port from the command line, in the place of the stored one; set before
    // Startup.
    void SetWebRemotePort(int port) { m_webRemotePort = port; }

    // Creates and shows the main frame, starts the worker and proves the gateway; always true.
    bool Startup();

    // Binds "Über QuorvelMobile...", "Einstellungen", "Verbinden...", "Fernbedienung im Netz..."
    // and help.
    void BindCommands(CCommandSet& commands);

    CMainFrame* MainFrame() const { return m_frame.get(); }
    // How the run ends (signals, recovery copy, the window's place); exists after Startup.
    CSessionEnd& Session() const { return *m_session; }
    CProjectDocument& Document() const { return *m_document; }
    // The worker thread, once Startup has started it; null before.
    CSendWorker* Worker() const { return m_worker.get(); }
    // Going home when idle and the night, once Startup has begun it; null before.
    CPanelWatch* PanelWatch() const { return m_panelWatch.get(); }
    // How the program finds and keeps its gateway.
    CGatewayLink& GatewayLink() const { return *m_link; }
    // The web remote; it listens only while switched on, from Startup.
    CWebRemote* WebRemote() const { return m_webRemote.get(); }

private:
    void OnAbout();
    void OnSettings();
    // "Heimkehr und Nacht...": stored, and in force at once.
    void OnPanel();
    void StartWebRemote();
    void OnWebRemote();
    void ShowFrame();
    // With "heimkehr" and "nacht" as stored; a kiosk goes home after two minutes by default.
    void StartPanelWatch();

    CHouseModel& m_model;
    QString m_projectArgument;
    bool m_kiosk = false;
    // Before the document: the first load already shows the remembered states.
    std::unique_ptr<CActorStateKeeper> m_stateKeeper;
    std::unique_ptr<CProjectDocument> m_document;
    std::unique_ptr<CGatewayLink> m_link;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<CSessionEnd> m_session;
    std::unique_ptr<CSendWorker> m_worker;
    std::unique_ptr<CPanelWatch> m_panelWatch;
    std::unique_ptr<CWebRemote> m_webRemote;
    int m_webRemotePort = 0;
    int m_queuedSubscription = 0;
};
