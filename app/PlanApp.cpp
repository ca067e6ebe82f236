#include "app/PlanApp.h"

#include "app/MainFrame.h"
#include "dialogs/AboutDlg.h"
#include "dialogs/BusyHandshake.h"
#include "dialogs/ConnectDlg.h"
#include "dialogs/SettingsDlg.h"
#include "dialogs/UserPrompts.h"
#include "model/HouseModel.h"
#include "model/Settings.h"
#include "project/ProjectFile.h"
#include "res/ApplicationIcon.h"
#include "res/ResourceIds.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

#include <tinyxml.h>

#include <cstdio>

namespace {
// Qt's own texts (file dialogs, standard buttons) in the language of the program's texts.
const char kQtTranslation[] = "qtbase_de";

// A touch panel driven straight through the frame buffer or EGL has no window manager to size
// the window, so the plan fills the whole screen there.
bool RunsWithoutDesktop()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("linuxfb") || platform == QLatin1String("eglfs");
}
} // namespace

CPlanApp::CPlanApp(const QString& projectArgument)
{
    QString fileName;
    // Setting the name creates the model here, before anything else touches it.
    if (ReadFileNameSetting(fileName))
        CHouseModel::Instance().SetFileName(fileName);

    if (projectArgument.isEmpty())
        return;
    // Stored as an absolute path, so the next start finds it from any folder.
    const QString path = QFileInfo(projectArgument).absoluteFilePath();
    std::unique_ptr<TiXmlDocument> probe;
    if (LoadProjectFile(path, probe))
        CHouseModel::Instance().SetFileName(path);
    else
        std::fprintf(stderr, "QuorvelMobile: Projektdatei kann nicht geladen werden: %s\n",
                     qUtf8Printable(projectArgument));
}

CPlanApp::~CPlanApp()
{
    // The view's worker ends with the frame; then the project's name is stored.
    m_frame.reset();
    WriteFileNameSetting(CHouseModel::Instance().GetFileName());
    if (m_qtTranslator)
        QCoreApplication::removeTranslator(m_qtTranslator.get());
}

void CPlanApp::InstallQtTranslations()
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QString::fromLatin1(kQtTranslation),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    QCoreApplication::installTranslator(translator.get());
    m_qtTranslator = std::move(translator);
}

bool CPlanApp::Startup()
{
    InstallQtTranslations();
    QApplication::setWindowIcon(ApplicationIcon());

    // The frame builds the plan view, which loads the project and starts the worker.
    m_frame = std::make_unique<CMainFrame>(this);
    if (RunsWithoutDesktop())
        m_frame->showFullScreen();
    else
        m_frame->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    QString address;
    QString systemList;
    ReadGatewaySettings(address, systemList);
    if (!RunHandshakeBusy(address)) {
        CConnectDlg dialog(m_frame.get());
        CUserPrompts::Instance().RunDialog(dialog);
    }
    return true;
}

bool CPlanApp::OnCommand(int id)
{
    switch (id) {
    case ID_APP_ABOUT:
        OnAbout();
        return true;
    case ID_SETTINGS:
        OnSettings();
        return true;
    case ID_HELP:
        // Accepted so the command counts as handled; there is no help to show.
        return true;
    default:
        return false;
    }
}

void CPlanApp::OnAbout()
{
    CAboutDlg dialog(m_frame.get());
    CUserPrompts::Instance().RunDialog(dialog);
}

void CPlanApp::OnSettings()
{
    CHouseModel& model = CHouseModel::Instance();
    CSettingsDlg dialog(m_frame.get());
    dialog.m_sendTimeout = model.m_sendTimeout;
    dialog.m_tries = model.m_sendAttempts;
    if (CUserPrompts::Instance().RunDialog(dialog) != QDialog::Accepted)
        return;
    model.m_sendTimeout = dialog.m_sendTimeout;
    model.m_sendAttempts = dialog.m_tries;
}
