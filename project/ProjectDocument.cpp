#include "project/ProjectDocument.h"

#include "project/ProjectFile.h"

#include <QUndoStack>

#include <tinyxml.h>

CProjectDocument::CProjectDocument(CHouseModel& model)
    : m_model(model), m_document(DefaultDocument()), m_history(std::make_unique<QUndoStack>())
{
    m_config = ConfigElement(*m_document);
}

CProjectDocument::~CProjectDocument() = default;

bool CProjectDocument::Load(const QString& path)
{
    // The new project is read into a document of its own, so a file that cannot be loaded
    // leaves the shown project and its document exactly as they were.
    std::unique_ptr<TiXmlDocument> document;
    if (!LoadProjectFile(path, document))
        return false;
    LoadRooms(std::move(document));
    return true;
}

bool CProjectDocument::LoadText(const QByteArray& text)
{
    std::unique_ptr<TiXmlDocument> document;
    if (!ParseProjectText(text, document))
        return false;
    LoadRooms(std::move(document));
    return true;
}

void CProjectDocument::LoadDefault()
{
    LoadRooms(DefaultDocument());
}

bool CProjectDocument::Save(const QString& path)
{
    if (path.isEmpty())
        return false;
    WriteAllActors();
    if (!SaveProject(*m_document, path))
        return false;
    m_history->setClean();
    return true;
}

bool CProjectDocument::IsModified() const
{
    return !m_history->isClean();
}

void CProjectDocument::SetFileName(const QString& path)
{
    m_fileName = path;
    m_fileLoaded = true;
}

QByteArray CProjectDocument::Serialize() const
{
    return SerializeDocument(*m_document);
}

QByteArray CProjectDocument::SaveText()
{
    WriteAllActors();
    return Serialize();
}

void CProjectDocument::MarkModified()
{
    m_history->resetClean();
}
