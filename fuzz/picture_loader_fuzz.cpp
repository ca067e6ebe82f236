// Bytes as a picture file. Whatever they claim, decoding must not crash, must not allocate for a
// picture larger than the loader accepts, and an image it returns has the size it reports.
#include "fuzz/FuzzEnvironment.h"
#include "project/PictureLoader.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace {

// The largest picture the loader decodes (see the picture loader's limits).
constexpr int kMaxSide = 8192;
constexpr qint64 kMaxPixels = 32'000'000;

QString g_path;

[[noreturn]] void Fail(const char* what, const CPictureFile& picture)
{
    std::fprintf(stderr, "picture: %s (%d x %d, image %d x %d)\n", what, picture.width, picture.height,
                 picture.image.width(), picture.image.height());
    std::abort();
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
    QFile::remove(g_path);
    QFile file(g_path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        std::abort();
    file.close();

    const CPictureFile picture = LoadPictureFile(g_path);
    if (!picture.opened)
        Fail("a regular file was reported as not opened", picture);
    if (picture.image.isNull())
        return 0;
    if (picture.image.width() != picture.width || picture.image.height() != picture.height)
        Fail("the reported size is not the image's", picture);
    if (picture.width > kMaxSide || picture.height > kMaxSide ||
        qint64(picture.width) * picture.height > kMaxPixels)
        Fail("a picture beyond the limits was decoded", picture);
    return 0;
}
