#include "project/PictureLoader.h"

#include "project/BmpHeader.h"
#include "project/DecodeCache.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <unordered_map>

namespace {

// Pictures larger than this are refused before decoding.
constexpr int kMaxPictureSide = 8192;
constexpr qint64 kMaxPicturePixels = 32'000'000;
// Enough for the file header and the largest information header with its colour masks.
constexpr qint64 kHeaderProbe = 256;
constexpr qint64 kMaxCompressedBytes = kMaxPicturePixels * 4 + 1024 * 1024;

std::atomic<bool> g_decodeCacheEnabled{true};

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

// What the decoded picture will take at most: one byte a pixel up to eight bits a pixel,
// four beyond, rows padded to four bytes.
qint64 DecodedBytes(const CBmpHeader& header)
{
    const qint64 pixelBytes = header.bitsPerPixel <= 8 ? 1 : 4;
    return (header.width * pixelBytes + 3) / 4 * 4 * header.height;
}

enum class Reading
{
    NotOpened,
    Cached,     // the cache holds this version of the file
    Read,       // bytes holds what decoding needs (nothing for a file that holds no picture)
    OverBudget, // a picture too large to keep beside the pictures in use
};

// Whether the path names a regular file that can be read, and its bytes unless the cache
// still holds its picture. Opened without blocking, so a FIFO or a device never waits.
Reading ReadPictureBytes(const QString& path, bool useCache, QByteArray& bytes, CFileStamp& stamp,
                         CPictureFile& cached)
{
    const QByteArray local = QFile::encodeName(path);
    struct stat info;
    if (::stat(local.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return Reading::NotOpened;
    stamp = CFileStamp::Of(info);
    // A file whose stamp is unchanged opened before and would open again: a change of its
    // permissions changes its status time.
    if (useCache && CDecodeCache::Instance().Find(stamp, cached))
        return Reading::Cached;

    const int fd = ::open(local.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Reading::NotOpened;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return Reading::NotOpened;
    }
    stamp = CFileStamp::Of(info);
    bytes.clear();
    // The headers come first: a file that claims a picture we would refuse is read no further.
    // Rows end the picture, so whatever follows them is not read; a compressed picture gets
    // as many bytes as the largest picture could take.
    Reading reading = Reading::Read;
    CBmpHeader header;
    if (ReadUpTo(fd, bytes, std::min<qint64>(info.st_size, kHeaderProbe)) &&
        HeaderAllowsDecoding(header = ReadBmpHeader(bytes), info.st_size)) {
        if (useCache && !CDecodeCache::Instance().CouldKeep(DecodedBytes(header))) {
            reading = Reading::OverBudget;
        } else {
            const qint64 wanted =
                header.uncompressed ? header.pixelOffset + header.pixelBytes : kMaxCompressedBytes;
            ReadUpTo(fd, bytes, std::min<qint64>(info.st_size, std::max(wanted, qint64(bytes.size()))));
        }
    } else {
        bytes.clear();
    }
    ::close(fd);
    return reading;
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

// Looks at the file (one stat when the cache knows it) and decodes it when needed. A picture
// beyond the budget opens but yields none, as a file that does not decode would; unlike such
// a file it is looked at again next time, when pictures may have made room.
CPictureFile ReadPicture(const QString& path, bool useCache)
{
    CPictureFile result;
    QByteArray bytes;
    CFileStamp stamp;
    CPictureFile cached;
    switch (ReadPictureBytes(path, useCache, bytes, stamp, cached)) {
    case Reading::NotOpened:
        return result;
    case Reading::Cached:
        return cached;
    case Reading::OverBudget:
        result.opened = true;
        return result;
    case Reading::Read:
        break;
    }
    result.opened = true;
    result.image = DecodeBmp(bytes);
    result.width = result.image.width();
    result.height = result.image.height();
    if (useCache && !CDecodeCache::Instance().Store(stamp, result))
        return CPictureFile{true, {}, 0, 0};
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
        // The pictures a load or save replaced are let go by now.
        CDecodeCache::Instance().Trim();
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

void SetDecodedPictureBudget(qint64 bytes)
{
    CDecodeCache::Instance().SetBudget(bytes);
}

void ReleaseUnusedPictures()
{
    CDecodeCache::Instance().Trim();
}

qint64 DecodedPictureBytes()
{
    return CDecodeCache::Instance().HeldBytes();
}

QImage LoadResourceBitmap(int resourceId)
{
    QImageReader reader(QStringLiteral(":/res/bitmaps/%1.bmp").arg(resourceId), "bmp");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}
