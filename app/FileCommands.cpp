#include "app/FileCommands.h"

#include "dialogs/UserPrompts.h"
#include "model/HouseModel.h"
#include "project/ProjectDocument.h"
#include "res/ResourceIds.h"
#include "view/DesignerCommands.h"
#include "view/PlanView.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QWidget>

#include <cstdio>

namespace {

const char kCannotSave[] = "Datei kann nicht gespeichert werden!";
// The question carries no question mark, as the program always asked it.
const char kSaveChanges[] = "Wollen Sie die Änderungen speichern";

// Both file dialogs offer the project files first, then everything. "*.*" on the handheld
// matched every file, so the second entry is "*" here.
QStringList ProjectFileFilters()
{
    return {QStringLiteral("Quorvel Files:*.qvx (*.qvx)"), QStringLiteral("All Files:*.* (*)")};
}

// The user's documents folder, or the home folder on a machine that has none yet.
QString StartFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(documents).exists() ? documents : QDir::homePath();
}

} // namespace

CFileCommands::CFileCommands(CHouseModel& model, CProjectDocument& document, QWidget& window, CPlanView& view)
    : m_model(model), m_document(document), m_window(window), m_view(view)
{
}

void CFileCommands::StartupLoad(const QString& commandLineProject)
{
    if (!commandLineProject.isEmpty()) {
        // Stored as an absolute path, so the next start finds it from any folder.
        const QString path = QFileInfo(commandLineProject).absoluteFilePath();
        if (m_document.Load(path)) {
            m_model.SetFileName(path);
            m_view.ProjectChanged();
            return;
        }
        std::fprintf(stderr, "QuorvelMobile: Projektdatei kann nicht geladen werden: %s\n",
                     qUtf8Printable(commandLineProject));
    }
    const QString fileName = m_model.GetFileName();
    if (fileName.isEmpty() || !m_document.Load(fileName))
        m_document.LoadDefault();
    m_view.ProjectChanged();
}

bool CFileCommands::OnCommand(int id)
{
    switch (id) {
    case ID_FILE_OPEN:
        OnFileOpen();
        return true;
    case ID_FILE_SAVE:
        OnFileSave();
        return true;
    case ID_FILE_SAVE_AS:
        OnFileSaveAs();
        return true;
    case ID_FILE_EXIT:
        OnFileExit();
        return true;
    default:
        return false;
    }
}

void CFileCommands::OnFileOpen()
{
    const QString path =
        CUserPrompts::Instance().GetOpenFileName(&m_window, StartFolder(), ProjectFileFilters());
    // A file that cannot be loaded leaves the shown project, its document and the file name
    // exactly as they were.
    if (path.isEmpty() || !m_document.Load(path))
        return;
    // The selection pointed into the old rooms.
    m_view.Designer().m_selectedActor.reset();
    m_model.SetFileName(path);
    m_view.ProjectChanged();
}

bool CFileCommands::OnFileSave()
{
    const QString fileName = m_model.GetFileName();
    if (fileName.isEmpty())
        return OnFileSaveAs();
    return SaveTo(fileName);
}

bool CFileCommands::OnFileSaveAs()
{
    const QString path =
        CUserPrompts::Instance().GetSaveFileName(&m_window, StartFolder(), ProjectFileFilters());
    if (path.isEmpty())
        return false;
    if (!SaveTo(path))
        return false;
    // The file just written is the project from now on: the next Save goes there, and the
    // next start opens it.
    m_model.SetFileName(path);
    return true;
}

bool CFileCommands::SaveTo(const QString& path)
{
    if (m_document.Save(path))
        return true;
    CUserPrompts::Instance().Message(&m_window, QString::fromUtf8(kCannotSave));
    return false;
}

void CFileCommands::PrepareExit()
{
    if (m_exitPrepared)
        return;
    m_exitPrepared = true;
    // Edit mode once switched on stands for a changed project. A failed or cancelled save
    // does not hold the exit back.
    if (m_model.IsEdited() &&
        CUserPrompts::Instance().Message(&m_window, QString::fromUtf8(kSaveChanges),
                                         QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok)
        OnFileSave();
}

void CFileCommands::OnFileExit()
{
    PrepareExit();
    m_window.close();
}
