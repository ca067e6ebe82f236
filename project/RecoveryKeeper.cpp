#include "project/RecoveryKeeper.h"

#include "project/ProjectDocument.h"
#include "project/RecoveryCopy.h"

#include <QUndoStack>

CRecoveryKeeper::CRecoveryKeeper(CProjectDocument& document, QObject* parent)
    : QObject(parent), m_document(document)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kQuietMs);
    connect(&m_timer, &QTimer::timeout, this, &CRecoveryKeeper::WriteNow);
    connect(&m_document.History(), &QUndoStack::indexChanged, this, &CRecoveryKeeper::HistoryChanged);
    connect(&m_document.History(), &QUndoStack::cleanChanged, this, &CRecoveryKeeper::HistoryChanged);
}

void CRecoveryKeeper::HistoryChanged()
{
    if (m_document.IsModified()) {
        m_timer.start();
        return;
    }
    // Saved, undone back to the saved state, or replaced by a load: nothing left to recover.
    Discard();
}

bool CRecoveryKeeper::WriteNow()
{
    m_timer.stop();
    if (!m_document.IsModified())
        return true;
    const QString project = m_document.GetFileName();
    // "Speichern unter" moved the project: its changes are the new file's from now on.
    if (m_copyOf && *m_copyOf != project)
        RemoveRecoveryCopy(*m_copyOf);
    m_copyOf = project;
    return WriteRecoveryCopy(project, m_document.SaveText());
}

void CRecoveryKeeper::Discard()
{
    m_timer.stop();
    // Also a copy an earlier run left, which the user took up.
    RemoveRecoveryCopy(m_document.GetFileName());
    if (m_copyOf && *m_copyOf != m_document.GetFileName())
        RemoveRecoveryCopy(*m_copyOf);
    m_copyOf.reset();
}
