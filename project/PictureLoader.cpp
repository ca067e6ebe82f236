#include "project/PictureLoader.h"

#include "project/BmpHeader.h"
#include "res/ResourceIds.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <list>
#include <mutex>
#include <unordered_map>

namespace {

// Pictures larger than this are refused before decoding.
constexpr int kMaxPictureSide = 8192;
constexpr qint64 kMaxPicturePixels = 32'000'000;
// Enough for the file header and the largest information header with its colour masks.
constexpr qint64 kHeaderProbe = 256;
constexpr qint64 kMaxCompressedBytes = kMaxPicturePixels * 4 + 1024 * 1024;
// The decode cache keeps at most this many bytes of decoded pictures.
constexpr qint64 kCacheBudget = 256 * 1024 * 1024;

constexpr int kDefaultPictureResources[kDefaultPictureCount] = {
    IDB_SWITCH_ON,   IDB_SWITCH_OFF, IDB_SWITCH_ON_UNSETTLED, IDB_SWITCH_OFF_UNSETTLED,
    IDB_DIMMER_ON,   IDB_DIMMER_OFF, IDB_DIMMER_ON_UNSETTLED, IDB_DIMMER_OFF_UNSETTLED,
    IDB_STATUS_GOOD, IDB_STATUS_BAD,
};

// Identifies one version of a file: a file rewritten in place changes its size or
// modification time, one replaced by another changes its inode, and a change of permissions
// its mode and status time.
struct CFileStamp
{
    dev_t device = 0;
    ino_t inode = 0;
    mode_t mode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const CFileStamp& other) const
    {
        return device == other.device && inode == other.inode && mode == other.mode && size == other.size &&
               SameTime(modified, other.modified) && SameTime(changed, other.changed);
    }

    static bool SameTime(const timespec& a, const timespec& b)
    {
        return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
    }
};

// Projects share their icons among many actors, and every save decodes every picture again;
// the cache serves a file again only while its stamp is unchanged.
class CDecodeCache
{
public:
    bool Find(const QString& path, const CFileStamp& stamp, CPictureFile& result)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        auto found = m_entries.find(path);
        if (found == m_entries.end() || !(found->second.stamp == stamp))
            return false;
        result = found->second.picture;
        return true;
    }

    void Store(const QString& path, const CFileStamp& stamp, const CPictureFile& picture)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        Forget(path);
        const qint64 bytes = picture.image.sizeInBytes() + 64;
        if (bytes > kCacheBudget)
            return;
        while (m_bytes + bytes > kCacheBudget && !m_order.empty())
            Forget(m_order.front());
        m_order.push_back(path);
        m_entries.emplace(path, CEntry{stamp, picture, std::prev(m_order.end()), bytes});
        m_bytes += bytes;
    }

private:
    struct CEntry
    {
        CFileStamp stamp;
        CPictureFile picture;
        std::list<QString>::iterator order;
        qint64 bytes;
    };

    void Forget(const QString& path)
    {
        auto found = m_entries.find(path);
        if (found == m_entries.end())
            return;
        m_bytes -= found->second.bytes;
        m_order.erase(found->second.order);
        m_entries.erase(found);
    }

    std::mutex m_mutex;
    std::unordered_map<QString, CEntry> m_entries;
    std::list<QString> m_order;
    qint64 m_bytes = 0;
};

std::atomic<bool> g_decodeCacheEnabled{true};

CDecodeCache& DecodeCache()
{
    static CDecodeCache* cache = new CDecodeCache;
    return *cache;
}

// Pictures too large, and uncompressed pictures whose file is shorter than their rows, are
// refused before anything is allocated for them.
bool HeaderAllowsDecoding(const CBmpHeader& header, qint64 fileSize)
{
    if (!header.valid || header.width > kMaxPictureSide || header.height > kMaxPictureSide ||
        qint64(header.width) * header.height > kMaxPicturePixels)
        return false;
    return !header.uncompressed || header.pixelOffset + header.pixelBytes <= fileSize;
}

// Reads from fd until bytes holds size bytes or the file ends.
bool ReadUpTo(int fd, QByteArray& bytes, qint64 size)
{
    qsizetype filled = bytes.size();
    bytes.resize(qsizetype(size));
    while (filled < bytes.size()) {
        const ssize_t count = ::read(fd, bytes.data() + filled, size_t(bytes.size() - filled));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        filled += count;
    }
    bytes.resize(filled);
    return filled == size;
}

CFileStamp StampOf(const struct stat& info)
{
    return CFileStamp{info.st_dev, info.st_ino, info.st_mode, info.st_size, info.st_mtim, info.st_ctim};
}

// Whether the path names a regular file that can be read, and its bytes unless the cache
// still holds its picture. Opened without blocking, so a FIFO or a device never waits.
bool ReadPictureBytes(const QString& path, bool useCache, QByteArray& bytes, CFileStamp& stamp,
                      CPictureFile& cached)
{
    const QByteArray local = QFile::encodeName(path);
    struct stat info;
    if (::stat(local.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    stamp = StampOf(info);
    // A file whose stamp is unchanged opened before and would open again: a change of its
    // permissions changes its status time.
    if (useCache && DecodeCache().Find(path, stamp, cached))
        return true;

    const int fd = ::open(local.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    stamp = StampOf(info);
    bytes.clear();
    // The headers come first: a file that claims a picture we would refuse is read no further.
    // Rows end the picture, so whatever follows them is not read; a compressed picture gets
    // as many bytes as the largest picture could take.
    CBmpHeader header;
    if (ReadUpTo(fd, bytes, std::min<qint64>(info.st_size, kHeaderProbe)) &&
        HeaderAllowsDecoding(header = ReadBmpHeader(bytes), info.st_size)) {
        const qint64 wanted =
            header.uncompressed ? header.pixelOffset + header.pixelBytes : kMaxCompressedBytes;
        ReadUpTo(fd, bytes, std::min<qint64>(info.st_size, std::max(wanted, qint64(bytes.size()))));
    } else {
        bytes.clear();
    }
    ::close(fd);
    return true;
}

QImage DecodeBmp(const QByteArray& bytes)
{
    // The file may have changed between its headers and its rows.
    if (!HeaderAllowsDecoding(ReadBmpHeader(bytes), bytes.size()))
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setAutoDetectImageFormat(false);
    // The reader reports a top-down file's height as stored, that is negative.
    QSize size = reader.size();
    size.setHeight(std::abs(size.height()));
    if (!size.isValid() || size.width() > kMaxPictureSide || size.height() > kMaxPictureSide ||
        qint64(size.width()) * size.height() > kMaxPicturePixels)
        return {};
    return reader.read();
}

// Looks at the file (one stat when the cache knows it) and decodes it when needed.
CPictureFile ReadPicture(const QString& path, bool useCache)
{
    CPictureFile result;
    QByteArray bytes;
    CFileStamp stamp;
    CPictureFile cached;
    if (!ReadPictureBytes(path, useCache, bytes, stamp, cached))
        return result;
    if (cached.opened)
        return cached;
    result.opened = true;
    result.image = DecodeBmp(bytes);
    result.width = result.image.width();
    result.height = result.image.height();
    if (useCache)
        DecodeCache().Store(path, stamp, result);
    return result;
}

// The results of the batch under way on this thread, if any.
thread_local std::unordered_map<QString, CPictureFile>* t_batch = nullptr;

CPictureFile LoadPicture(const QString& path, bool useCache)
{
    if (path.isEmpty())
        return {};
    if (!useCache || !t_batch)
        return ReadPicture(path, useCache);
    auto found = t_batch->find(path);
    if (found == t_batch->end())
        found = t_batch->emplace(path, ReadPicture(path, true)).first;
    return found->second;
}

} // namespace

CPictureBatch::CPictureBatch() : m_outermost(t_batch == nullptr)
{
    if (m_outermost)
        t_batch = new std::unordered_map<QString, CPictureFile>;
}

CPictureBatch::~CPictureBatch()
{
    if (m_outermost) {
        delete t_batch;
        t_batch = nullptr;
    }
}

CPictureFile LoadPictureFile(const QString& path)
{
    return LoadPicture(path, g_decodeCacheEnabled.load(std::memory_order_relaxed));
}

void SetDecodeCacheEnabled(bool enabled)
{
    g_decodeCacheEnabled = enabled;
}

QImage LoadResourceBitmap(int resourceId)
{
    QImageReader reader(QStringLiteral(":/res/bitmaps/%1.bmp").arg(resourceId), "bmp");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

int DefaultPictureResource(int index)
{
    if (index < 0 || index >= kDefaultPictureCount)
        return 0;
    return kDefaultPictureResources[index];
}
