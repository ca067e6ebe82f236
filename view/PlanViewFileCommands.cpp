#include "view/PlanView.h"

#include "dialogs/UserPrompts.h"
#include "model/HouseModel.h"
#include "model/Room.h"
#include "project/ProjectFile.h"
#include "res/ResourceIds.h"

#include <QDir>
#include <QStandardPaths>

#include <tinyxml.h>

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

void CPlanView::StartupLoad()
{
    CHouseModel& model = CHouseModel::Instance();
    std::unique_ptr<TiXmlDocument> document;
    const QString fileName = model.GetFileName();
    // A name whose file is gone or unreadable stays the current one: Save creates it there.
    if (fileName.isEmpty() || !LoadProjectFile(fileName, document))
        document = DefaultDocument();
    m_document = std::move(document);
    model.LoadRooms(ConfigElement(*m_document));
}

bool CPlanView::OnFileCommand(int id)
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

void CPlanView::OnFileOpen()
{
    const QString path = CUserPrompts::Instance().GetOpenFileName(this, StartFolder(), ProjectFileFilters());
    if (path.isEmpty())
        return;
    // The new project is read into a document of its own, so a file that cannot be loaded
    // leaves the shown project, its document and the file name exactly as they were.
    std::unique_ptr<TiXmlDocument> document;
    if (!LoadProjectFile(path, document))
        return;

    CHouseModel& model = CHouseModel::Instance();
    // Whatever the view still holds or shows belongs to the old rooms, whose elements go with
    // the old document below.
    if (CRoom* room = model.CurrentRoom()) {
        for (const std::shared_ptr<CActor>& actor : room->m_actors)
            HideDimmerControls(*actor);
    }
    m_selectedActor.reset();
    model.LoadRooms(ConfigElement(*document));
    m_document.swap(document);
    model.SetFileName(path);
    RequestRedraw();
}

bool CPlanView::OnFileSave()
{
    const QString fileName = CHouseModel::Instance().GetFileName();
    if (fileName.isEmpty())
        return OnFileSaveAs();
    return SaveTo(fileName);
}

bool CPlanView::OnFileSaveAs()
{
    const QString path = CUserPrompts::Instance().GetSaveFileName(this, StartFolder(), ProjectFileFilters());
    if (path.isEmpty())
        return false;
    if (!SaveTo(path))
        return false;
    // The file just written is the project from now on: the next Save goes there, and the
    // next start opens it.
    CHouseModel::Instance().SetFileName(path);
    return true;
}

bool CPlanView::SaveTo(const QString& path)
{
    if (SaveProject(*m_document, path))
        return true;
    CUserPrompts::Instance().Message(this, QString::fromUtf8(kCannotSave));
    return false;
}

void CPlanView::PrepareExit()
{
    if (m_exitPrepared)
        return;
    m_exitPrepared = true;
    // Edit mode once switched on stands for a changed project. A failed or cancelled save
    // does not hold the exit back.
    if (CHouseModel::Instance().IsEdited() &&
        CUserPrompts::Instance().Message(this, QString::fromUtf8(kSaveChanges),
                                         QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok)
        OnFileSave();
}

void CPlanView::OnFileExit()
{
    PrepareExit();
    window()->close();
}
