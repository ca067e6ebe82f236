#include "app/FileCommands.h"

#include "dialogs/UserPrompts.h"
#include "project/ProjectDocument.h"
#include "res/ResourceIds.h"
#include "view/CommandSet.h"
#include "view/DesignerCommands.h"
#include "view/PlanView.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QWidget>

#include <cstdio>

namespace {

const char kCannotSave[] = QT_TRANSLATE_NOOP("CFileCommands", "Datei kann nicht gespeichert werden!");
const char kCannotLoad[] = QT_TRANSLATE_NOOP("CFileCommands", "Datei kann nicht geladen werden:\n%1");
// The question carries no question mark, as the program always asked it.
const char kSaveChanges[] = QT_TRANSLATE_NOOP("CFileCommands", "Wollen Sie die Änderungen speichern");
const char kCannotLoadArgument[] =
    QT_TRANSLATE_NOOP("CFileCommands", "Projektdatei kann nicht geladen werden: %1");

QString Text(const char* source)
{
    return QCoreApplication::translate("CFileCommands", source);
}

// Both file dialogs offer the project files first, then everything. "*.*" on the handheld
// matched every file, so the second entry is "*" here.
QStringList ProjectFileFilters()
{
    return {QCoreApplication::translate("CFileCommands", "Quorvel Files:*.qvx (*.qvx)"),
            QCoreApplication::translate("CFileCommands", "All Files:*.* (*)")};
}

// The user's documents folder, or the home folder on a machine that has none yet.
QString StartFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(documents).exists() ? documents : QDir::homePath();
}

} // namespace

CFileCommands::CFileCommands(CProjectDocument& document, QWidget& window, CPlanView& view)
    : m_document(document), m_window(window), m_view(view)
{
}

bool CFileCommands::LoadAtStartup(const QString& path)
{
    if (m_document.Load(path))
        return true;
    // A first start has no file yet, so a missing one is no news; one that is there and
    // does not load is, or the user would take the empty project for theirs. So is a name
    // whose bytes the system's encoding could not read: the file may well be there.
    if (QFileInfo::exists(path) || path.contains(QChar::ReplacementCharacter))
        CUserPrompts::Instance().Message(&m_window, Text(kCannotLoad).arg(QDir::toNativeSeparators(path)));
    return false;
}

QString CFileCommands::OwnCopyOf(const QString& path, QString& note) const
{
    note.clear();
    QString copy;
    if (!IsInstalledExample(path, m_places))
        return path;
    // Without a copy the installed file opens as it is, and "Speichern" asks for a name.
    if (!ResolveProjectArgument(path, false, m_places, copy, note))
        return path;
    return copy;
}

void CFileCommands::StartupLoad(const QString& commandLineProject)
{
    QString tried;
    QString note;
    if (!m_document.GetFileName().isEmpty())
        m_document.SetFileName(OwnCopyOf(m_document.GetFileName(), note));
    if (!commandLineProject.isEmpty()) {
        // Stored as an absolute path, so the next start finds it from any folder.
        const QString path = QFileInfo(OwnCopyOf(commandLineProject, note)).absoluteFilePath();
        if (LoadAtStartup(path)) {
            m_document.SetFileName(path);
            m_view.ProjectChanged();
            return;
        }
        std::fprintf(stderr, "QuorvelMobile: %s\n",
                     qUtf8Printable(Text(kCannotLoadArgument).arg(commandLineProject)));
        tried = path;
    }
    const QString fileName = m_document.GetFileName();
    // The last project may be the very file the command line named: it is not tried, and
    // not reported, a second time.
    const bool triedAlready =
        !tried.isEmpty() && !fileName.isEmpty() && QFileInfo(tried) == QFileInfo(fileName);
    if (fileName.isEmpty() || triedAlready || !LoadAtStartup(fileName)) {
        if (!fileName.isEmpty() && QFileInfo::exists(fileName))
            m_document.MarkFileNotLoaded();
        m_document.LoadDefault();
    }
    m_view.ProjectChanged();
}

void CFileCommands::BindCommands(CCommandSet& commands)
{
    commands.Bind(CommandOwner::FileCommands, ID_FILE_NEW, [this] { OnFileNew(); });
    commands.Bind(CommandOwner::FileCommands, ID_FILE_OPEN, [this] { OnFileOpen(); });
    commands.Bind(CommandOwner::FileCommands, ID_FILE_SAVE, [this] { OnFileSave(); });
    commands.Bind(CommandOwner::FileCommands, ID_FILE_SAVE_AS, [this] { OnFileSaveAs(); });
    commands.Bind(CommandOwner::FileCommands, ID_FILE_EXIT, [this] { OnFileExit(); });
}

void CFileCommands::OnFileNew()
{
    if (!MaySave())
        return;
    m_document.LoadDefault();
    m_view.Designer().Select(nullptr);
    m_document.SetFileName(QString());
    m_view.ProjectChanged();
}

void CFileCommands::OnFileOpen()
{
    // Another project would take the place of the unsaved changes.
    if (!MaySave())
        return;
    const QString chosen =
        CUserPrompts::Instance().GetOpenFileName(&m_window, StartFolder(), ProjectFileFilters());
    if (chosen.isEmpty())
        return;
    QString note;
    const QString path = OwnCopyOf(chosen, note);
    // A file that cannot be loaded leaves the shown project, its document and the file name
    // exactly as they were.
    if (!m_document.Load(path))
        return;
    if (path != chosen)
        CUserPrompts::Instance().Message(&m_window, note);
    // The selection pointed into the old rooms.
    m_view.Designer().Select(nullptr);
    m_document.SetFileName(path);
    m_view.ProjectChanged();
}

bool CFileCommands::OnFileSave()
{
    const QString fileName = m_document.GetFileName();
    if (fileName.isEmpty() || !m_document.IsFileLoaded() || IsBelowInstalledData(fileName, m_places))
        return OnFileSaveAs();
    return SaveTo(fileName);
}

bool CFileCommands::OnFileSaveAs()
{
    QString path;
    for (;;) {
        path = CUserPrompts::Instance().GetSaveFileName(&m_window, StartFolder(), ProjectFileFilters());
        if (path.isEmpty())
            return false;
        if (!IsBelowInstalledData(path, m_places))
            break;
        CUserPrompts::Instance().Message(
            &m_window,
            QCoreApplication::translate("CFileCommands", "Die Dateien der Installation bleiben, wie sie "
                                                         "sind:\n%1\nBitte wählen Sie einen anderen "
                                                         "Namen.")
                .arg(QDir::toNativeSeparators(path)));
    }
    if (!SaveTo(path))
        return false;
    // The file just written is the project from now on: the next Save goes there, and the
    // next start opens it.
    m_document.SetFileName(path);
    return true;
}

bool CFileCommands::SaveTo(const QString& path)
{
    if (m_document.Save(path))
        return true;
    CUserPrompts::Instance().Message(&m_window, Text(kCannotSave));
    return false;
}

bool CFileCommands::MaySave()
{
    if (!m_document.IsModified())
        return true;
    switch (CUserPrompts::Instance().Message(&m_window, Text(kSaveChanges),
                                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                             QMessageBox::Yes)) {
    case QMessageBox::Yes:
        // A failed save has said so; the changes stay, and so does the program.
        return OnFileSave();
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

void CFileCommands::OnFileExit()
{
    // The window's close asks the question, whichever way it is closed.
    m_window.close();
}
