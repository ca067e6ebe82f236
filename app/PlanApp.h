#pragma once

#include <QString>

#include <memory>

class CMainFrame;
class QTranslator;

// The application object: brings the program up in order (settings, main frame with the plan
// and the worker, the gateway handshake, the connect dialog when that fails), handles the
// "Extras" commands, and stores the current project's name when it ends. Lives beside the
// QApplication, which must exist first.
class CPlanApp
{
public:
    // Reads "filename" into the model. A project named on the command line that loads takes
    // its place, as "Öffnen" would; one that does not load is ignored.
    explicit CPlanApp(const QString& projectArgument = QString());
    // Writes "filename" from the model, so the next start reopens the current project.
    ~CPlanApp();
    CPlanApp(const CPlanApp&) = delete;
    CPlanApp& operator=(const CPlanApp&) = delete;

    // Creates and shows the main frame and proves the gateway; always true.
    bool Startup();

    // "Über QuorvelMobile...", "Einstellungen" and help; true when handled.
    bool OnCommand(int id);

    CMainFrame* MainFrame() const { return m_frame.get(); }

private:
    void InstallQtTranslations();
    void OnAbout();
    void OnSettings();

    std::unique_ptr<QTranslator> m_qtTranslator;
    std::unique_ptr<CMainFrame> m_frame;
};
