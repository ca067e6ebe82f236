#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

class CActorStateStore;

// Keeps the state file in step with the store: reads it at start, and writes it from the
// event loop whenever the worker has recorded something, at most once a second, and at the
// end. The worker only takes note in the store; no tap waits for the disk. Lives on the
// user-interface thread.
class CActorStateKeeper : public QObject
{
    Q_OBJECT

public:
    // The shortest time between two writes.
    static constexpr int kWriteIntervalMs = 1000;

    CActorStateKeeper(CActorStateStore& store, const QString& path, QObject* parent = nullptr);
    // Writes what is still unwritten.
    ~CActorStateKeeper() override;

    // Merges the file into the store; false when there was none or it was ignored.
    bool Load();
    // Writes now when anything was recorded since the last write. Entries another instance
    // wrote meanwhile are kept: the file is read and merged first, the newer entry winning.
    bool Flush();
    QString Path() const { return m_path; }

private:
    // Any thread: asks the event loop for a write.
    void Notify();
    void ScheduleWrite();

    CActorStateStore& m_store;
    QString m_path;
    QTimer m_timer;
    QElapsedTimer m_sinceWrite;
};
