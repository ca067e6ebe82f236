#include "project/DecodeCache.h"

#include <functional>
#include <iterator>

namespace {

// What the held pictures take at most: twenty rooms with a 4096 x 2048 background each take
// 640 MiB, and every actor picture a project can name fits in the rest. Past it, further
// pictures are shown as if they did not decode.
constexpr qint64 kDecodedPictureBudget = qint64(1) << 30;
// What an entry costs besides its pixels; also what a file that did not decode costs.
constexpr qint64 kEntryBytes = 64;

bool SameTime(const timespec& a, const timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

} // namespace

CFileStamp CFileStamp::Of(const struct stat& info)
{
    return CFileStamp{info.st_dev, info.st_ino, info.st_mode, info.st_size, info.st_mtim, info.st_ctim};
}

bool CFileStamp::operator==(const CFileStamp& other) const
{
    return device == other.device && inode == other.inode && mode == other.mode && size == other.size &&
           SameTime(modified, other.modified) && SameTime(changed, other.changed);
}

std::size_t CFileStampHash::operator()(const CFileStamp& stamp) const
{
    using Part = unsigned long long;
    std::size_t hash = 0;
    for (const Part part : {Part(stamp.inode), Part(stamp.device), Part(stamp.size),
                            Part(stamp.modified.tv_sec), Part(stamp.modified.tv_nsec)})
        hash = hash * 1000003u ^ std::hash<Part>()(part);
    return hash;
}

bool CDecodeCache::CEntry::InUse() const
{
    // The pixels are shared with every copy handed out; only the copy here is left when no
    // room, actor or dialog holds the picture.
    return !picture.image.isNull() && !picture.image.isDetached();
}

CDecodeCache::CDecodeCache() : m_budget(kDecodedPictureBudget) {}

CDecodeCache& CDecodeCache::Instance()
{
    // Never destroyed: pictures may still be handed back while static objects go.
    static CDecodeCache* cache = new CDecodeCache;
    return *cache;
}

bool CDecodeCache::Find(const CFileStamp& stamp, CPictureFile& result)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    auto found = m_entries.find(stamp);
    if (found == m_entries.end())
        return false;
    m_order.splice(m_order.end(), m_order, found->second.order);
    result = found->second.picture;
    return true;
}

bool CDecodeCache::CouldKeep(qint64 bytes)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    qint64 inUse = 0;
    for (const auto& [stamp, entry] : m_entries) {
        if (entry.InUse())
            inUse += entry.bytes;
    }
    return inUse + bytes + kEntryBytes <= m_budget;
}

bool CDecodeCache::Store(const CFileStamp& stamp, const CPictureFile& picture)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    Forget(stamp);
    const qint64 bytes = picture.image.sizeInBytes() + kEntryBytes;
    if (!MakeRoom(bytes))
        return false;
    m_order.push_back(stamp);
    m_entries.emplace(stamp, CEntry{picture, bytes, std::prev(m_order.end())});
    m_bytes += bytes;
    return true;
}

void CDecodeCache::Trim()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    for (auto it = m_order.begin(); it != m_order.end();) {
        const CFileStamp stamp = *it++;
        if (!m_entries.at(stamp).InUse())
            Forget(stamp);
    }
}

void CDecodeCache::SetBudget(qint64 bytes)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_budget = bytes > 0 ? bytes : kDecodedPictureBudget;
    MakeRoom(0);
}

qint64 CDecodeCache::HeldBytes()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_bytes;
}

// Drops pictures not in use, least recently used first, until bytes more fit the budget.
bool CDecodeCache::MakeRoom(qint64 bytes)
{
    for (auto it = m_order.begin(); it != m_order.end() && m_bytes + bytes > m_budget;) {
        const CFileStamp stamp = *it++;
        if (!m_entries.at(stamp).InUse())
            Forget(stamp);
    }
    return m_bytes + bytes <= m_budget;
}

void CDecodeCache::Forget(const CFileStamp& stamp)
{
    auto found = m_entries.find(stamp);
    if (found == m_entries.end())
        return;
    m_bytes -= found->second.bytes;
    m_order.erase(found->second.order);
    m_entries.erase(found);
}
