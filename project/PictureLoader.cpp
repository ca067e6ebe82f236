#include "project/PictureLoader.h"

#include "project/BmpHeader.h"
#include "project/DecodeCache.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <unordered_map>

namespace {

// Pictures larger than this are refused before decoding.
constexpr int kMaxPictureSide = 8192;
constexpr qint64 kMaxPicturePixels = 32'000'000;
// How far the pixels may start past the headers and the palette. Writers leave at most a few
// bytes of padding there; a file whose pixels start farther off is refused unread.
constexpr qint64 kMaxPixelGap = 64 * 1024;

std::atomic<bool> g_decodeCacheEnabled{true};

// Pictures too large, pictures of a depth or in a form the decoder does not know, and pixels
// that start far past the palette are refused before anything is allocated or read for them.
bool PictureAllowed(const CBmpHeader& header)
{
    if (!header.valid || header.width > kMaxPictureSide || header.height > kMaxPictureSide ||
        qint64(header.width) * header.height > kMaxPicturePixels)
        return false;
    const int bits = header.bitsPerPixel;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return false;
    return (header.uncompressed || header.runLength) && header.pixelOffset <= header.tableEnd + kMaxPixelGap;
}

// So are pictures whose pixels would start at or past the end of the file, and uncompressed
// pictures whose file is shorter than their rows.
bool HeaderAllowsDecoding(const CBmpHeader& header, qint64 fileSize)
{
    if (!PictureAllowed(header) || header.pixelOffset >= fileSize)
        return false;
    return !header.uncompressed || header.pixelOffset + header.pixelBytes <= fileSize;
}

// Reads size bytes at offset of fd onto the end of bytes, or as many as the file holds there.
bool ReadAt(int fd, QByteArray& bytes, qint64 offset, qint64 size)
{
    const qsizetype start = bytes.size();
    bytes.resize(start + qsizetype(size));
    qint64 filled = 0;
    while (filled < size) {
        const ssize_t count =
            ::pread(fd, bytes.data() + start + filled, size_t(size - filled), off_t(offset + filled));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        filled += count;
    }
    bytes.resize(start + qsizetype(filled));
    return filled == size;
}

void WriteOffset(QByteArray& bytes, qint64 offset)
{
    for (int i = 0; i < 4; ++i)
        bytes[10 + i] = char((offset >> (8 * i)) & 0xff);
}

// What the decoded picture will take at most: one byte a pixel up to eight bits a pixel,
// four beyond, rows padded to four bytes.
qint64 DecodedBytes(const CBmpHeader& header)
{
    const qint64 pixelBytes = header.bitsPerPixel <= 8 ? 1 : 4;
    return (header.width * pixelBytes + 3) / 4 * 4 * header.height;
}

// How many bytes ReadPictureParts reads.
qint64 PictureBytesToRead(const CBmpHeader& header, qint64 fileSize)
{
    const qint64 pixels = std::min(header.pixelBytes, fileSize - header.pixelOffset);
    return std::min(header.pixelOffset, header.tableEnd) + pixels;
}

// The bytes a picture is made of: its headers and palette, then its pixels read from their
// offset (a run-length stream only as far as the file or what the picture's size can need).
// Whatever lies between the palette and the pixels, or after the pixels, is never read; the
// pixel offset in the bytes is rewritten to where the pixels now follow the palette.
bool ReadPictureParts(int fd, const CBmpHeader& header, qint64 fileSize, QByteArray& bytes)
{
    bytes.clear();
    const qint64 pixels = std::min(header.pixelBytes, fileSize - header.pixelOffset);
    if (header.pixelOffset <= header.tableEnd) {
        // Pixels that start inside the palette: the decoder reads on from the palette's end.
        return ReadAt(fd, bytes, 0, header.pixelOffset + pixels) || header.runLength;
    }
    if (!ReadAt(fd, bytes, 0, header.tableEnd))
        return false;
    WriteOffset(bytes, header.tableEnd);
    return ReadAt(fd, bytes, header.pixelOffset, pixels) || header.runLength;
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
    // The budget counts what the reading would hold besides the decoded picture.
    Reading reading = Reading::Read;
    CBmpHeader header;
    if (ReadAt(fd, bytes, 0, std::min<qint64>(info.st_size, kBmpHeaderProbe)) &&
        HeaderAllowsDecoding(header = ReadBmpHeader(bytes), info.st_size)) {
        if (useCache && !CDecodeCache::Instance().CouldKeep(DecodedBytes(header) +
                                                            PictureBytesToRead(header, info.st_size)))
            reading = Reading::OverBudget;
        else if (!ReadPictureParts(fd, header, info.st_size, bytes))
            bytes.clear();
    } else {
        bytes.clear();
    }
    ::close(fd);
    return reading;
}

QImage DecodeBmp(const QByteArray& bytes)
{
    // The file may have changed between its headers and its rows.
    const CBmpHeader header = ReadBmpHeader(bytes);
    if (!PictureAllowed(header) ||
        (header.uncompressed && header.pixelOffset + header.pixelBytes > bytes.size()))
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
