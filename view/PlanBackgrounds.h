#pragma once

#include <QImage>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

class CHouseModel;
class CRoom;

// What a room's background is scaled to: its place on screen in device pixels, which lies
// inside the window whatever the plan frame's size, so a frame far larger than the window
// costs memory by the window's size.
using CBackgroundTarget = QSize;

// The rooms' backgrounds as the plan draws them: each kept scaled to the plan's size on
// screen, never as decoded (a photo of 4032 x 3024 takes 48 MiB decoded, 8 MiB at 1920 x 1080).
// A thread of the plan's own decodes and scales them ahead of their first show: after every
// show the rooms beside the shown one in the room menu's order, nearest first, as many as
// kPreparedBackgroundBytes hold (at least the next and the previous one), so that switching
// to a neighbour only copies. A background not prepared in time is prepared when shown, on the
// user-interface thread. When the window's size changes, backgrounds are prepared again for
// the new size as they are shown; until then the last one prepared serves, stretched.
//
// A background whose file cannot be read is none, until the room's path is set again.
// Everything but the thread belongs to the user-interface thread.
class CPlanBackgrounds : public QObject
{
    Q_OBJECT

public:
    // ready is called on the user-interface thread when a background of the shown room
    // arrives from the thread.
    CPlanBackgrounds(CHouseModel& model, std::function<void()> ready);
    ~CPlanBackgrounds() override;
    CPlanBackgrounds(const CPlanBackgrounds&) = delete;
    CPlanBackgrounds& operator=(const CPlanBackgrounds&) = delete;

    // The background of the shown room for target, prepared now if it was not yet; null when
    // the room has none or its file cannot be read. With stretch, a background prepared for
    // another target serves while the right one is prepared on the thread (a window being
    // resized). The image stays valid until the next call.
    const QImage& Show(const CRoom& room, const CBackgroundTarget& target, bool stretch = false);

    // Whether the room's background is ready for target.
    bool IsPrepared(const CRoom& room, const CBackgroundTarget& target) const;
    // The bytes of the prepared backgrounds held, the shown one included.
    qint64 HeldBytes() const;
    // Blocks until the thread has nothing left to prepare and its results are taken in.
    void WaitUntilPrepared();

private:
    struct CEntry
    {
        // The room, once it is found among the model's; an entry whose room went is dropped.
        std::weak_ptr<CRoom> room;
        bool owned = false;
        quint64 revision = 0;
        QString path;
        // The background as prepared last, and for which target.
        QImage scaled;
        CBackgroundTarget scaledFor;
        bool hasScaled = false;
        // A job queued for the thread, and for which target.
        CBackgroundTarget queuedFor;
        bool queued = false;

        bool IsReadyFor(const CBackgroundTarget& target) const { return hasScaled && scaledFor == target; }
    };

    struct CJob
    {
        const CRoom* key = nullptr;
        quint64 revision = 0;
        QString path;
        CBackgroundTarget target;
    };

    // The entry of room, made afresh when the room is new or its path was set since.
    CEntry& EntryOf(const CRoom& room);
    CJob JobFor(const CRoom& room, const CEntry& entry, const CBackgroundTarget& target) const;
    // Queues the rooms beside the shown one for the thread and lets go of the prepared
    // backgrounds of all others.
    void PrepareNeighbours(const CRoom& shown, const CBackgroundTarget& target);
    void Run();
    // On the user-interface thread: takes in what the thread prepared.
    Q_INVOKABLE void TakeResults();
    void TakeResult(const CJob& job, const QImage& scaled);

    CHouseModel& m_model;
    std::function<void()> m_ready;
    std::map<const CRoom*, CEntry> m_entries;
    const CRoom* m_shown = nullptr;
    CBackgroundTarget m_shownTarget;
    // Whether the neighbours of the shown room are queued for its target and up to date.
    bool m_scheduled = false;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<CJob> m_jobs;
    // What the thread prepared, handed over under the mutex; a queued call only wakes the
    // user-interface thread to take it.
    std::deque<std::pair<CJob, QImage>> m_results;
    int m_busy = 0; // a job taken by the thread whose result is not handed over yet
    bool m_stopping = false;
    std::thread m_thread;
};

// Decodes the background from path and scales it for target; null when there is nothing to
// show. Any thread.
QImage PrepareBackground(const QString& path, const CBackgroundTarget& target);

// What the backgrounds beside the shown one may hold together, besides the shown one: ten
// 1024 x 768 plans, four at 1920 x 1080. The next and the previous room are prepared even when
// they take more (two at 3840 x 2160 take 63 MiB).
constexpr qint64 kPreparedBackgroundBytes = 32 * 1024 * 1024;
