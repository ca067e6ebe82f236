#include "view/PlanBackgrounds.h"

#include "model/HouseModel.h"
#include "project/PictureLoader.h"

#include <QThread>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

qint64 BytesOf(const CBackgroundTarget& target)
{
    return qint64(target.width()) * target.height() * 4;
}

} // namespace

QImage PrepareBackground(const QString& path, const CBackgroundTarget& target)
{
    if (target.isEmpty())
        return {};
    QImage source = LoadPictureFile(path).image;
    if (source.isNull())
        return {};
    const QImage::Format format =
        source.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    const QImage scaled = source.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The decoded picture goes now: only the scaled one is kept.
    source = QImage();
    ReleaseUnusedPictures();
    return scaled.convertToFormat(format);
}

CPlanBackgrounds::CPlanBackgrounds(CHouseModel& model, std::function<void()> ready)
    : m_model(model), m_ready(std::move(ready)), m_thread([this] { Run(); })
{
}

CPlanBackgrounds::~CPlanBackgrounds()
{
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_stopping = true;
        m_jobs.clear();
    }
    m_wake.notify_all();
    m_thread.join();
}

CPlanBackgrounds::CEntry& CPlanBackgrounds::EntryOf(const CRoom& room)
{
    const auto [found, inserted] = m_entries.try_emplace(&room);
    CEntry& entry = found->second;
    const bool gone = entry.owned && entry.room.expired();
    if (inserted || gone || entry.revision != room.BackgroundRevision()) {
        entry = CEntry();
        entry.revision = room.BackgroundRevision();
        entry.path = room.GetBackgroundPath();
        for (const std::shared_ptr<CRoom>& owner : m_model.Rooms()) {
            if (owner.get() == &room) {
                entry.room = owner;
                entry.owned = true;
                break;
            }
        }
        m_scheduled = false;
    }
    return entry;
}

CPlanBackgrounds::CJob CPlanBackgrounds::JobFor(const CRoom& room, const CEntry& entry,
                                                const CBackgroundTarget& target) const
{
    return CJob{&room, entry.revision, entry.path, target};
}

const QImage& CPlanBackgrounds::Show(const CRoom& room, const CBackgroundTarget& target, bool stretch)
{
    if (m_shown != &room || m_shownTarget != target)
        m_scheduled = false;
    m_shown = &room;
    m_shownTarget = target;
    CEntry& entry = EntryOf(room);
    if (!entry.IsReadyFor(target)) {
        if (stretch && entry.hasScaled) {
            // The last one serves, stretched, while the thread prepares the right one first.
            if (!entry.queued || entry.queuedFor != target) {
                entry.queued = true;
                entry.queuedFor = target;
                std::lock_guard<std::mutex> guard(m_mutex);
                m_jobs.push_front(JobFor(room, entry, target));
                m_wake.notify_one();
            }
        } else {
            entry.scaled = PrepareBackground(entry.path, target);
            entry.scaledFor = target;
            entry.hasScaled = true;
        }
    }
    if (!m_scheduled)
        PrepareNeighbours(room, target);
    return entry.scaled;
}

bool CPlanBackgrounds::IsPrepared(const CRoom& room, const CBackgroundTarget& target) const
{
    const auto found = m_entries.find(&room);
    return found != m_entries.end() && found->second.revision == room.BackgroundRevision() &&
           !(found->second.owned && found->second.room.expired()) && found->second.IsReadyFor(target);
}

qint64 CPlanBackgrounds::HeldBytes() const
{
    qint64 bytes = 0;
    for (const auto& [key, entry] : m_entries)
        bytes += entry.scaled.sizeInBytes();
    return bytes;
}

void CPlanBackgrounds::PrepareNeighbours(const CRoom& shown, const CBackgroundTarget& target)
{
    m_scheduled = true;
    const auto& rooms = m_model.Rooms();
    const int count = int(rooms.size());
    int index = -1;
    for (int i = 0; i < count; ++i) {
        if (rooms[i].get() == &shown)
            index = i;
    }
    // Nearest first, either way round the menu: the next and the previous room always, then
    // as many as the budget holds.
    std::vector<const CRoom*> wanted;
    qint64 bytes = 0;
    for (int distance = 1; index >= 0 && distance < count; ++distance) {
        bool full = false;
        for (const int i : {(index + distance) % count, (index - distance + count) % count}) {
            const CRoom* room = rooms[i].get();
            if (room == &shown || std::find(wanted.begin(), wanted.end(), room) != wanted.end())
                continue;
            bytes += BytesOf(target);
            if (wanted.size() >= 2 && bytes > kPreparedBackgroundBytes) {
                full = true;
                break;
            }
            wanted.push_back(room);
        }
        if (full)
            break;
    }
    // Rooms gone, and prepared backgrounds no longer wanted, are let go.
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        CEntry& entry = it->second;
        const bool keep =
            it->first == &shown || std::find(wanted.begin(), wanted.end(), it->first) != wanted.end();
        entry.queued = false;
        if (entry.owned && entry.room.expired()) {
            it = m_entries.erase(it);
            continue;
        }
        if (!keep && entry.hasScaled) {
            entry.scaled = QImage();
            entry.hasScaled = false;
        }
        ++it;
    }
    std::deque<CJob> jobs;
    for (const CRoom* room : wanted) {
        CEntry& entry = EntryOf(*room);
        if (entry.IsReadyFor(target))
            continue;
        entry.queued = true;
        entry.queuedFor = target;
        jobs.push_back(JobFor(*room, entry, target));
    }
    // EntryOf may have found a neighbour changed; what is queued now is up to date.
    m_scheduled = true;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        // A job for the shown room queued first (a window being resized) stays first.
        CEntry& shownEntry = m_entries[&shown];
        if (shownEntry.hasScaled && !shownEntry.IsReadyFor(target)) {
            shownEntry.queued = true;
            shownEntry.queuedFor = target;
            jobs.push_front(JobFor(shown, shownEntry, target));
        }
        m_jobs.swap(jobs);
    }
    m_wake.notify_one();
}

void CPlanBackgrounds::Run()
{
    for (;;) {
        CJob job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping)
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
            ++m_busy;
        }
        QImage scaled = PrepareBackground(job.path, job.target);
        // The user-interface thread takes it in; a result for a room since changed or gone is
        // dropped there.
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            m_results.emplace_back(std::move(job), std::move(scaled));
            --m_busy;
        }
        QMetaObject::invokeMethod(this, "TakeResults", Qt::QueuedConnection);
    }
}

void CPlanBackgrounds::TakeResults()
{
    std::deque<std::pair<CJob, QImage>> results;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        results.swap(m_results);
    }
    for (const auto& [job, scaled] : results)
        TakeResult(job, scaled);
}

void CPlanBackgrounds::TakeResult(const CJob& job, const QImage& scaled)
{
    const auto found = m_entries.find(job.key);
    if (found == m_entries.end())
        return;
    CEntry& entry = found->second;
    if ((entry.owned && entry.room.expired()) || entry.revision != job.revision || entry.path != job.path ||
        !entry.queued || entry.queuedFor != job.target)
        return;
    entry.queued = false;
    entry.scaled = scaled;
    entry.scaledFor = job.target;
    entry.hasScaled = true;
    if (job.key == m_shown && m_ready)
        m_ready();
}

void CPlanBackgrounds::WaitUntilPrepared()
{
    for (;;) {
        bool done = false;
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            done = m_jobs.empty() && m_busy == 0;
        }
        TakeResults();
        if (done)
            return;
        QThread::usleep(500);
    }
}
