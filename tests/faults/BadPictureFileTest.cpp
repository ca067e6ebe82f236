// Hostile BMP files: each opens, yields no picture or a picture of the size it really holds,
// and never makes the loader allocate for a size it only claims.
#include "tests/support/HostileFiles.h"

#include "project/PictureLoader.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Colours are written as 0xRRGGBB, without the alpha byte that QImage::pixel puts on top.
constexpr uint32_t kRed = 0xff0000;
constexpr uint32_t kGreen = 0x00ff00;
constexpr uint32_t kBlue = 0x0000ff;
constexpr uint32_t kWhite = 0xffffff;

// The order matters to the 8-bit cases: pixel byte 0 means blue, 1 red, 2 green and 3 white, and a
// byte of 4 or more lies beyond the palette.
const std::vector<uint32_t> kFourColours = {kBlue, kRed, kGreen, kWhite};

// The caller supplies the rows already padded to a multiple of four bytes: 2 x 2 pixels take 2
// rows of 4, so 8 bytes, and one row of 8193 takes 8196. With compression 1 or 2 the bytes are a
// run-length stream instead.
CBmpFields Palette8(int width, int height, QByteArray pixels, uint32_t compression = 0)
{
    CBmpFields fields;
    fields.width = width;
    fields.height = height;
    fields.bitsPerPixel = 8;
    fields.compression = compression;
    fields.palette = kFourColours;
    fields.pixels = std::move(pixels);
    return fields;
}

// The starting point for most cases. Its 16 pixel bytes follow 14 bytes of file header and 40 of
// info header, 70 in all. Cuts at 10, 30 and 60 bytes therefore fall inside the first header, the
// second header and the pixels.
CBmpFields Plain2x2()
{
    CBmpFields fields;
    fields.pixels = QByteArray(16, '\x7f');
    return fields;
}

// Applies change to a fresh copy of the plain picture before it is written, so a case differs only
// in the fields that it touches.
template <typename Change> QByteArray Plain2x2With(Change change)
{
    CBmpFields fields = Plain2x2();
    change(fields);
    return MakeBmp(fields);
}

// One row of the table: a name for the test and a function that builds the file's bytes. The bytes
// are built when the test runs, so the large files are not all held in memory from the start.
struct CHostileBmp
{
    const char* name;
    std::function<QByteArray()> make;
    // The size of the picture it may yield; 0 x 0 when it must yield none.
    int width;
    int height;
};

void PrintTo(const CHostileBmp& row, std::ostream* out)
{
    *out << row.name;
}

// A size of 0 x 0 demands that no picture comes out. Any other size is the only one allowed, but
// yielding no picture is accepted there too.
const CHostileBmp kHostileBmps[] = {
    {"EmptyFile", [] { return QByteArray(); }, 0, 0},
    {"OnlyTheMagic", [] { return QByteArray("BM"); }, 0, 0},
    {"TruncatedFileHeader", [] { return MakeBmp(Plain2x2()).left(10); }, 0, 0},
    {"TruncatedInfoHeader", [] { return MakeBmp(Plain2x2()).left(30); }, 0, 0},
    {"PixelRowsCutShort", [] { return MakeBmp(Plain2x2()).left(60); }, 0, 0},
    {"HundredThousandSquareFromAHeader",
     [] { return Plain2x2With([](CBmpFields& s) { s.width = s.height = 100000; }); }, 0, 0},
    {"FiveThousandSquareFromSeventyBytes",
     [] { return Plain2x2With([](CBmpFields& s) { s.width = s.height = 5000; }); }, 0, 0},
    {"WiderThanTheSideLimit", [] { return MakeBmp(Palette8(8193, 1, QByteArray(8196, '\1'))); }, 0, 0},
    {"MorePixelsThanTheLimitWithEveryRowPresent",
     [] {
         // At one bit a pixel a row of 6000 takes 750 bytes, padded to 752, and all 6000 rows are
         // present. Nothing is missing from the file, so it has to be refused for its 36 million
         // pixels alone.
         CBmpFields fields;
         fields.width = 6000;
         fields.height = 6000;
         fields.bitsPerPixel = 1;
         fields.palette = {0, kWhite};
         fields.pixels = QByteArray(752 * 6000, '\x55');
         return MakeBmp(fields);
     },
     0, 0},
    {"ZeroByZero",
     [] {
         return Plain2x2With([](CBmpFields& s) {
             // The pixel bytes go too, so the file agrees with its claim of having no pixels.
             s.width = s.height = 0;
             s.pixels.clear();
         });
     },
     0, 0},
    {"NegativeWidth", [] { return Plain2x2With([](CBmpFields& s) { s.width = -2; }); }, 0, 0},
    {"MostNegativeHeight", [] { return Plain2x2With([](CBmpFields& s) { s.height = INT32_MIN; }); }, 0, 0},
    {"PixelOffsetPastTheEnd", [] { return Plain2x2With([](CBmpFields& s) { s.pixelOffset = 0xfffffff0; }); },
     0, 0},
    {"PixelOffsetInsideTheHeader", [] { return Plain2x2With([](CBmpFields& s) { s.pixelOffset = 2; }); }, 2,
     2},
    {"ZeroBitsPerPixel", [] { return Plain2x2With([](CBmpFields& s) { s.bitsPerPixel = 0; }); }, 0, 0},
    {"SevenBitsPerPixel", [] { return Plain2x2With([](CBmpFields& s) { s.bitsPerPixel = 7; }); }, 0, 0},
    {"UnknownCompression", [] { return Plain2x2With([](CBmpFields& s) { s.compression = 77; }); }, 0, 0},
    {"HugeColourCount",
     [] {
         return MakeBmp([] {
             // Claims 4294967295 palette entries where four are present; the count must not decide
             // how much is read or allocated.
             auto s = Palette8(2, 2, QByteArray(8, '\1'));
             s.coloursUsed = 0xffffffff;
             return s;
         }());
     },
     2, 2},
    {"PaletteIndexBeyondThePalette", [] { return MakeBmp(Palette8(2, 2, QByteArray(8, '\xff'))); }, 2, 2},
    {"BitFieldsWithZeroMasks",
     [] {
         // Compression 3 takes the position of each colour channel from a mask. A zero mask has no
         // set bit, so a search for its lowest one must still come to an end.
         CBmpFields fields = Plain2x2();
         fields.bitsPerPixel = 32;
         fields.compression = 3;
         fields.masks = {0, 0, 0};
         fields.pixels = QByteArray(16, '\x11');
         return MakeBmp(fields);
     },
     2, 2},
    // RLE8: a run of 255 pixels in a row of 2, then a jump far below the picture, then a
    // literal run that claims more bytes than the file holds.
    {"Rle8RunsPastTheRowAndTheFile",
     [] { return MakeBmp(Palette8(2, 2, QByteArray("\xff\x01\x00\x02\x7f\x7f\x00\xff\x01", 9), 1)); }, 2, 2},
    {"Rle4RunsPastTheRowAndTheFile",
     [] {
         // The same three steps in RLE4: 255 pixels alternating between colours 1 and 2 in a row
         // of 3, a jump of 64 columns and 64 rows, then a literal of 254 pixels, which needs 127
         // bytes where one is left. The length 9 is given because the stream contains zero bytes
         // that would end a plain string.
         CBmpFields fields = Palette8(3, 2, QByteArray("\xff\x12\x00\x02\x40\x40\x00\xfe\x12", 9), 2);
         fields.bitsPerPixel = 4;
         return MakeBmp(fields);
     },
     3, 2},
    {"Rle8WithoutAnyEndMarker", [] { return MakeBmp(Palette8(4, 4, QByteArray("\x02\x01", 2), 1)); }, 4, 4},
    {"APngNamedBmp",
     [] { return QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x02\0\0\0\x02\x08\x02\0\0\0", 29); }, 0, 0},
};

class HostilePicture : public ::testing::TestWithParam<CHostileBmp>
{
};

TEST_P(HostilePicture, OpensAndYieldsNoPictureOrOneOfItsRealSize)
{
    CScratchDir dir;
    const QString path = dir.Write("picture.bmp", GetParam().make());

    CPictureFile picture;
    RunOrEndWithin(10, [&] { picture = LoadPictureFile(path); });

    // Opening and decoding are reported separately: even the empty file counts as opened, though
    // it yields no picture.
    EXPECT_TRUE(picture.opened);
    if (GetParam().width == 0) {
        EXPECT_TRUE(picture.image.isNull());
        return;
    }
    // A null image is a permitted outcome in these rows, so the size is checked only when there is
    // one.
    if (!picture.image.isNull()) {
        EXPECT_EQ(picture.image.width(), GetParam().width);
        EXPECT_EQ(picture.image.height(), GetParam().height);
        // The size is reported twice, in the image and in these fields, and both must agree with
        // the row.
        EXPECT_EQ(picture.width, GetParam().width);
        EXPECT_EQ(picture.height, GetParam().height);
    }
}

INSTANTIATE_TEST_SUITE_P(HostileFiles, HostilePicture, ::testing::ValuesIn(kHostileBmps),
                         [](const auto& info) { return std::string(info.param.name); });

// Pictures whose parts lie far apart in a large (sparse) file: the loader reads the headers,
// the palette and the pixels from their offset, and no more than the picture's size can need,
// whatever the file holds before or after them or claims in its header.
struct CFarPicture
{
    const char* name;
    QByteArray head;     // the headers and the palette as written
    int64_t pixelOffset; // where the pixels are written
    QByteArray pixels;
    int64_t fileSize; // the file is grown to this size, sparse
    bool decodes;     // a 2 x 2 picture
};

void PrintTo(const CFarPicture& row, std::ostream* out)
{
    *out << row.name;
}

constexpr int64_t kFourGiB = int64_t(4) << 30;
constexpr int64_t kTail = int64_t(200) << 20;
// Two runs of two pixels, each row ended, then the end of the picture.
const QByteArray kRle2x2("\x02\x01\x00\x00\x02\x02\x00\x00\x00\x01", 10);

QByteArray HeadAt(CBmpFields fields, int64_t pixelOffset)
{
    fields.pixelOffset = pixelOffset;
    fields.pixels.clear();
    return MakeBmp(fields);
}

std::vector<CFarPicture> FarPictures()
{
    const CBmpFields plain = Plain2x2();
    const QByteArray rows = plain.pixels;
    const int64_t head = MakeBmp(plain).size() - rows.size();
    const CBmpFields rle = Palette8(2, 2, QByteArray(), 1);
    const int64_t rleHead = MakeBmp(rle).size();
    return {
        {"PixelsFourGiBInOnAOneBytePicture", HeadAt(plain, kFourGiB - 64), kFourGiB - 64, rows,
         kFourGiB - 64 + 16, false},
        {"PixelsJustPastTheAllowedGap", HeadAt(plain, head + 64 * 1024 + 1), head + 64 * 1024 + 1, rows,
         head + 64 * 1024 + 17, false},
        {"PixelsAfterASmallGap", HeadAt(plain, head + 1000), head + 1000, rows, head + 1016, true},
        {"PixelsPastTheEndOfTheFile", HeadAt(plain, kFourGiB), 0, QByteArray(), head, false},
        {"RowsFollowedByAHugeTail", HeadAt(plain, head), head, rows, head + kTail, true},
        {"RunLengthStreamFollowedByAHugeTail", HeadAt(rle, rleHead), rleHead, kRle2x2, rleHead + kTail, true},
        {"RunLengthStreamFarIn", HeadAt(rle, kFourGiB), kFourGiB, kRle2x2, kFourGiB + kTail, false},
    };
}

// What this process has read from files so far.
qint64 BytesReadSoFar()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n')) {
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}

class FarPicture : public ::testing::TestWithParam<CFarPicture>
{
};

TEST_P(FarPicture, ReadsOnlyItsHeadersPaletteAndPixels)
{
    const CFarPicture& row = GetParam();
    CScratchDir dir;
    const QString path = dir.Write("picture.bmp", row.head);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        if (!row.pixels.isEmpty()) {
            ASSERT_TRUE(file.seek(row.pixelOffset));
            ASSERT_EQ(file.write(row.pixels), row.pixels.size());
        }
        ASSERT_TRUE(file.resize(row.fileSize));
    }

    const qint64 before = BytesReadSoFar();
    CPictureFile picture;
    RunOrEndWithin(10, [&] { picture = LoadPictureFile(path); });
    const qint64 read = BytesReadSoFar() - before;

    EXPECT_TRUE(picture.opened);
    EXPECT_EQ(picture.image.isNull(), !row.decodes);
    if (row.decodes) {
        EXPECT_EQ(picture.image.size(), QSize(2, 2));
    }
    // The headers' probe, the palette and the rows (a run-length stream: what 2 x 2 pixels
    // could need), a few hundred bytes, against megabytes or gigabytes in the file.
    EXPECT_LE(read, 1024) << "bytes read";
}

INSTANTIATE_TEST_SUITE_P(SparseFiles, FarPicture, ::testing::ValuesIn(FarPictures()),
                         [](const auto& info) { return std::string(info.param.name); });

// BMP rows are stored bottom-up unless the height is negative; either way the picture comes
// out upright, with the first row at the top.
TEST(PictureOrientation, BottomUpAndTopDownFilesBothComeOutUpright)
{
    CScratchDir dir;
    // Rows are given in file order. With a positive height the first one, red and green, is the
    // bottom row, so blue and white belong at the top.
    const QString bottomUp = dir.Write("up.bmp", MakeRgbBmp(2, 2, {{kRed, kGreen}, {kBlue, kWhite}}));
    // The negative height makes the first stored row the top one. The rows are swapped to match,
    // so both files describe the same picture and share the expectations below.
    const QString topDown = dir.Write("down.bmp", MakeRgbBmp(2, -2, {{kBlue, kWhite}, {kRed, kGreen}}));

    for (const QString& path : {bottomUp, topDown}) {
        const CPictureFile picture = LoadPictureFile(path);
        ASSERT_FALSE(picture.image.isNull()) << path.toStdString();
        EXPECT_EQ(picture.image.size(), QSize(2, 2));
        // The mask drops the alpha byte, so 0xff0000ff compares equal to kBlue.
        EXPECT_EQ(picture.image.pixel(0, 0) & 0xffffff, kBlue) << path.toStdString();
        EXPECT_EQ(picture.image.pixel(1, 0) & 0xffffff, kWhite);
        EXPECT_EQ(picture.image.pixel(0, 1) & 0xffffff, kRed);
        EXPECT_EQ(picture.image.pixel(1, 1) & 0xffffff, kGreen);
    }
}

// Paths that are not regular files count as not opened, at once: a FIFO nobody writes would
// block a plain open for ever, and a device would be read without end.
TEST(PicturePath, ThatIsNotARegularFileCountsAsNotOpenedWithoutBlocking)
{
    CScratchDir dir;
    const QString paths[] = {QString(),
                             dir.Path("missing.bmp"),
                             dir.MakeDir("folder.bmp"),
                             dir.MakeFifo("pipe.bmp"),
                             QStringLiteral("/dev/zero"),
                             QStringLiteral("/dev/urandom")};
    for (const QString& path : paths) {
        CPictureFile picture;
        RunOrEndWithin(10, [&] { picture = LoadPictureFile(path); });
        // Unlike the empty file in the table above, these must report that nothing was opened, not
        // merely that no picture was found.
        EXPECT_FALSE(picture.opened) << path.toStdString();
        EXPECT_TRUE(picture.image.isNull());
    }
}

} // namespace
