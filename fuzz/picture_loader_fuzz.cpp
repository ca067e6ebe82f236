// Bytes as a picture file. Whatever they claim, decoding must not crash, must not allocate for a
// picture larger than the loader accepts, must not read more of the file than the picture it
// claims can be made of, and an image it returns has the size it reports.
//
// An input that ends in the layout trailer below is written as a sparse file: its bytes split
// in two with a hole between them, and the file grown past its end, so pixel offsets land in
// holes, far into the file, or beyond its end.
#include "fuzz/FuzzEnvironment.h"
#include "project/BmpHeader.h"
#include "project/PictureLoader.h"

#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The largest picture the loader decodes (see the picture loader's limits).
constexpr int kMaxSide = 8192;
constexpr qint64 kMaxPixels = 32'000'000;
// Headers, masks and palette: at most the header probe, 16 bytes of masks and 256 colours.
constexpr qint64 kMaxTableBytes = kBmpHeaderProbe + 16 + 256 * 4;

// "SPRS", then where the bytes split, the hole's size and how far the file grows past its end,
// 32 bits each, little-endian; the hole and the growth are in units of 4 KiB.
constexpr char kLayoutMagic[] = {'S', 'P', 'R', 'S'};
constexpr size_t kTrailerSize = 16;
constexpr qint64 kUnit = 4096;

QString g_path;

[[noreturn]] void Fail(const char* what, const CPictureFile& picture)
{
    std::fprintf(stderr, "picture: %s (%d x %d, image %d x %d)\n", what, picture.width, picture.height,
                 picture.image.width(), picture.image.height());
    std::abort();
}

uint32_t Read32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

qint64 BytesReadSoFar()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        std::abort();
    for (const QByteArray& line : io.readAll().split('\n')) {
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    std::abort();
}

// Writes the input as the picture file; returns its first bytes, where the headers lie.
QByteArray WritePicture(const uint8_t* data, size_t size)
{
    qint64 split = qint64(size);
    qint64 hole = 0;
    qint64 growth = 0;
    if (size >= kTrailerSize && std::memcmp(data + size - kTrailerSize, kLayoutMagic, 4) == 0) {
        size -= kTrailerSize;
        const uint8_t* trailer = data + size;
        split = std::min<qint64>(Read32(trailer + 4), qint64(size));
        // Up to 4 GiB of hole and of growth: offsets up to where a 32-bit field can point.
        hole = qint64(Read32(trailer + 8) % (1 << 20)) * kUnit;
        growth = qint64(Read32(trailer + 12) % (1 << 20)) * kUnit;
    }
    QFile::remove(g_path);
    QFile file(g_path);
    const char* bytes = reinterpret_cast<const char*>(data);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes, split) != split || !file.seek(split + hole) ||
        file.write(bytes + split, qint64(size) - split) != qint64(size) - split ||
        !file.resize(qint64(size) + hole + growth))
        std::abort();
    file.close();
    // The headers as the file holds them, holes included.
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    return file.read(kBmpHeaderProbe);
}

// The most a picture of the claimed size can be made of: its tables, and its rows at 32 bits
// a pixel or its run-length stream.
qint64 MostBytesToRead(const QByteArray& head)
{
    const CBmpHeader header = ReadBmpHeader(head);
    if (!header.valid || header.width > kMaxSide || header.height > kMaxSide)
        return kBmpHeaderProbe;
    const qint64 pixels = qint64(header.width) * header.height;
    return kBmpHeaderProbe + kMaxTableBytes + std::max(4 * pixels, 2 * pixels + 2 * header.height + 2);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_path = PrepareFuzzEnvironment() + QStringLiteral("/picture.bmp");
    // Every input is decoded afresh: a cache hit would skip the very code under test.
    SetDecodeCacheEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray head = WritePicture(data, size);

    const qint64 before = BytesReadSoFar();
    const CPictureFile picture = LoadPictureFile(g_path);
    const qint64 read = BytesReadSoFar() - before;

    if (!picture.opened)
        Fail("a regular file was reported as not opened", picture);
    // The reading of the counter itself counts too: a few hundred bytes.
    if (read > MostBytesToRead(head) + 4096)
        Fail("more of the file was read than the picture can be made of", picture);
    if (picture.image.isNull())
        return 0;
    if (picture.image.width() != picture.width || picture.image.height() != picture.height)
        Fail("the reported size is not the image's", picture);
    if (picture.width > kMaxSide || picture.height > kMaxSide ||
        qint64(picture.width) * picture.height > kMaxPixels)
        Fail("a picture beyond the limits was decoded", picture);
    return 0;
}
