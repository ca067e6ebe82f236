#include "project/ActorStateKeeper.h"

#include "model/ActorStateStore.h"
#include "project/ActorStateFile.h"

CActorStateKeeper::CActorStateKeeper(CActorStateStore& store, const QString& path, QObject* parent)
    : QObject(parent), m_store(store), m_path(path)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &CActorStateKeeper::Flush);
    m_store.SetChangeNotifier([this] { Notify(); });
}

CActorStateKeeper::~CActorStateKeeper()
{
    m_store.SetChangeNotifier(nullptr);
    Flush();
}

bool CActorStateKeeper::Load()
{
    CActorStates entries;
    if (!ReadActorStateFile(m_path, entries))
        return false;
    m_store.Merge(entries);
    return true;
}

void CActorStateKeeper::Notify()
{
    // Queued: the timer belongs to the event loop's thread, whichever thread recorded.
    QMetaObject::invokeMethod(this, &CActorStateKeeper::ScheduleWrite, Qt::QueuedConnection);
}

void CActorStateKeeper::ScheduleWrite()
{
    if (m_timer.isActive())
        return;
    const qint64 since = m_sinceWrite.isValid() ? m_sinceWrite.elapsed() : kWriteIntervalMs;
    m_timer.start(int(qMax<qint64>(0, kWriteIntervalMs - since)));
}

bool CActorStateKeeper::Flush()
{
    m_timer.stop();
    if (!m_store.HasChanges())
        return true;
    m_store.TakeChanges();
    // A file that is not one was reported at the start; this write replaces it.
    CActorStates onDisk;
    if (ReadActorStateFile(m_path, onDisk, false))
        m_store.Merge(onDisk);
    m_sinceWrite.start();
    return WriteActorStateFile(m_path, m_store.Entries());
}
