#include "project/PictureLoader.h"
#include "project/PictureSlots.h"
#include "res/ResourceIds.h"
#include "tests/project/ProjectTestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <utime.h>

namespace {

const QRgb kBlue = qRgb(0, 0, 255);

QString Fixture(const char* name)
{
    return TestDataPath(QStringLiteral("project/") + QLatin1String(name));
}

TEST(PictureFile, ASmallBmpDecodesUprightWithAndWithoutTheCache)
{
    // The cache is used, bypassed and used again, so decoded and cached results must agree.
    for (bool cached : {true, false, true}) {
        SetDecodeCacheEnabled(cached);
        const CPictureFile file = LoadPictureFile(Fixture("2x2.bmp"));
        // The switch outlives this test, so it is turned back on before the assertions, which may
        // leave the function early.
        SetDecodeCacheEnabled(true);
        ASSERT_TRUE(file.opened);
        ASSERT_FALSE(file.image.isNull());
        EXPECT_EQ(file.width, 2);
        EXPECT_EQ(file.height, 2);
        // The file stores its bottom row first; the picture's top row is red, green.
        EXPECT_EQ(file.image.pixel(0, 0), qRgb(255, 0, 0));
        EXPECT_EQ(file.image.pixel(1, 0), qRgb(0, 255, 0));
        EXPECT_EQ(file.image.pixel(0, 1), qRgb(0, 0, 255));
        EXPECT_EQ(file.image.pixel(1, 1), qRgb(255, 255, 255));
    }
}

TEST(PictureFile, FilesThatOpenButHoldNoUsableBmpGiveNoPicture)
{
    // A header claiming 5000 x 5000 in a 70-byte file, rows cut short, a PNG under a .bmp
    // name, plain text.
    for (const char* name : {"huge-header.bmp", "truncated.bmp", "png-named.bmp", "text.bmp"}) {
        const CPictureFile file = LoadPictureFile(Fixture(name));
        // A caller learns from opened only that the file could be read; the null image and the
        // width of 0 say that it held no picture.
        EXPECT_TRUE(file.opened) << name;
        EXPECT_TRUE(file.image.isNull()) << name;
        EXPECT_EQ(file.width, 0) << name;
    }
}

// A compressed picture has no rows to measure the file against, so only its claimed size
// stands between the header and a huge allocation.
TEST(PictureFile, CompressedPicturesClaimingTooManyPixelsGiveNoPicture)
{
    QTemporaryDir folder;
    // The first two claim just 90,000 pixels but have one very long side. The third has shorter
    // sides but 36,000,000 pixels, so both a side and the total are put to the test.
    for (const QSize claimed : {QSize(9000, 10), QSize(10, 9000), QSize(6000, 6000)}) {
        QByteArray bytes = ReadAll(Fixture("2x2.bmp"));
        const qint32 width = claimed.width();
        const qint32 height = claimed.height();
        const quint16 bits = 8;
        const quint32 rle8 = 1;
        // A BMP header holds the width at byte 18, the height at 22, the bits per pixel at 28 and
        // the compression at 30. Run-length compression of type 1 goes with 8 bits per pixel, so
        // both fields are changed together.
        bytes.replace(18, 4, reinterpret_cast<const char*>(&width), 4);
        bytes.replace(22, 4, reinterpret_cast<const char*>(&height), 4);
        bytes.replace(28, 2, reinterpret_cast<const char*>(&bits), 2);
        bytes.replace(30, 4, reinterpret_cast<const char*>(&rle8), 4);
        const QString path = folder.filePath("claimed.bmp");
        ASSERT_TRUE(WriteAll(path, bytes));
        const CPictureFile file = LoadPictureFile(path);
        EXPECT_TRUE(file.opened);
        EXPECT_TRUE(file.image.isNull()) << claimed.width() << "x" << claimed.height();
    }
}

TEST(PictureFile, PathsThatAreNoRegularFileCannotBeOpened)
{
    QTemporaryDir folder;
    const QString fifo = folder.filePath("picture.bmp");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Opening a pipe that has no writer can block, and /dev/zero never ends, so the loader has to
    // refuse these by their kind instead of trying to read them.
    for (const QString& path :
         {QString(), folder.path(), fifo, QStringLiteral("/dev/zero"), folder.filePath("missing.bmp")}) {
        EXPECT_FALSE(LoadPictureFile(path).opened) << path.toStdString();
    }
}

TEST(PictureFile, AFileThatChangesIsDecodedAgain)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("icon.bmp");
    ASSERT_TRUE(QFile::copy(Fixture("2x2.bmp"), path));
    EXPECT_EQ(LoadPictureFile(path).width, 2);

    // Same moment, different size.
    QFile::remove(path);
    ASSERT_TRUE(QFile::copy(Fixture("3x1.bmp"), path));
    EXPECT_EQ(LoadPictureFile(path).width, 3);

    // Same size, different modification time: the text replaces the picture in place.
    QByteArray text(int(QFileInfo(path).size()), 'x');
    QFile file(path);
    // ReadWrite does not truncate, so the text overwrites the same number of bytes in the same
    // file, and neither size nor inode gives the change away.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_EQ(file.write(text), text.size());
    file.close();
    // Ten seconds ahead keeps the new time distinct even when the whole test runs within one tick
    // of the file system's clock.
    utimbuf later{time(nullptr) + 10, time(nullptr) + 10};
    utime(QFile::encodeName(path).constData(), &later);
    EXPECT_TRUE(LoadPictureFile(path).image.isNull());
}

TEST(BuiltInBitmaps, EveryBuiltInBitmapHasItsSizeAndAFullColourTable)
{
    struct Case
    {
        int id;
        int side;
        QRgb background;
    };
    const Case cases[] = {
        {IDB_SWITCH_ON, 32, kBlue},
        {IDB_SWITCH_OFF, 32, kBlue},
        {IDB_SWITCH_ON_UNSETTLED, 32, kBlue},
        {IDB_SWITCH_OFF_UNSETTLED, 32, kBlue},
        {IDB_DIMMER_ON, 32, kBlue},
        {IDB_DIMMER_OFF, 32, kBlue},
        {IDB_DIMMER_ON_UNSETTLED, 32, kBlue},
        {IDB_DIMMER_OFF_UNSETTLED, 32, kBlue},
        {IDB_STATUS_GOOD, 32, kBlue},
        {IDB_STATUS_BAD, 32, kBlue},
        {IDB_ROOM_MARKER, 16, qRgb(255, 255, 255)},
    };
    for (const Case& c : cases) {
        const QImage bitmap = LoadResourceBitmap(c.id);
        ASSERT_FALSE(bitmap.isNull()) << c.id;
        EXPECT_EQ(bitmap.size(), QSize(c.side, c.side)) << c.id;
        EXPECT_EQ(bitmap.format(), QImage::Format_Indexed8) << c.id;
        EXPECT_EQ(bitmap.colorCount(), 256) << c.id;
        EXPECT_EQ(bitmap.pixel(0, 0), c.background) << c.id;
    }
    // An id without a bitmap gives a null image.
    EXPECT_TRUE(LoadResourceBitmap(147).isNull());
}

TEST(BuiltInBitmaps, TheStatusMarksSitInTheLowerRightCorner)
{
    for (int id : {IDB_STATUS_GOOD, IDB_STATUS_BAD}) {
        const QImage mark = LoadResourceBitmap(id);
        // The mark is drawn near the lower right, while the upper left keeps the plain blue
        // background.
        EXPECT_NE(mark.pixel(26, 26), kBlue) << id;
        EXPECT_EQ(mark.pixel(8, 8), kBlue) << id;
    }
    EXPECT_GT(qGreen(LoadResourceBitmap(IDB_STATUS_GOOD).pixel(27, 27)), 150);
    EXPECT_GT(qRed(LoadResourceBitmap(IDB_STATUS_BAD).pixel(27, 27)), 150);
}

// Colour alone does not tell the marks apart for everyone: the answered one carries a tick,
// the other a cross, drawn in white.
TEST(BuiltInBitmaps, TheStatusMarksDifferInShapeToo)
{
    const auto whitePixels = [](int id) {
        const QImage mark = LoadResourceBitmap(id);
        QList<QPoint> white;
        for (int y = 0; y < mark.height(); ++y) {
            for (int x = 0; x < mark.width(); ++x) {
                // The mask drops the alpha byte. An opaque white pixel is 0xffffffff and would not
                // equal 0xffffff otherwise.
                if ((mark.pixel(x, y) & RGB_MASK) == 0xffffff)
                    white << QPoint(x, y);
            }
        }
        return white;
    };
    const QList<QPoint> tick = whitePixels(IDB_STATUS_GOOD);
    const QList<QPoint> cross = whitePixels(IDB_STATUS_BAD);
    EXPECT_GE(tick.size(), 8);
    EXPECT_GE(cross.size(), 8);
    // Points are gathered row by row, so two equal shapes would give equal lists.
    EXPECT_NE(tick, cross);
    EXPECT_EQ(LoadResourceBitmap(IDB_STATUS_GOOD).size(), QSize(32, 32));
    EXPECT_EQ(LoadResourceBitmap(IDB_STATUS_BAD).size(), QSize(32, 32));
}

using PictureSlots = ProjectTest;

TEST_F(PictureSlots, AnActorWithoutPathsKeepsSixNullPictures)
{
    CActor actor(0, 0);
    LoadActorPictures(actor);
    for (const QImage& picture : actor.m_picture)
        EXPECT_TRUE(picture.isNull());
}

TEST_F(PictureSlots, APathThatCannotBeOpenedKeepsThePictureAndOneThatOpensReplacesIt)
{
    CActor actor(0, 0);
    actor.m_picturePath[2] = Fixture("2x2.bmp");
    LoadActorPictures(actor);
    ASSERT_FALSE(actor.m_picture[2].isNull());

    actor.m_picturePath[2] = Fixture("missing.bmp");
    LoadActorPictures(actor);
    EXPECT_EQ(actor.m_picture[2].size(), QSize(2, 2));
    actor.m_picturePath[2].clear();
    LoadActorPictures(actor);
    EXPECT_EQ(actor.m_picture[2].size(), QSize(2, 2));

    actor.m_picturePath[2] = Fixture("text.bmp");
    LoadActorPictures(actor);
    EXPECT_TRUE(actor.m_picture[2].isNull());
}

// Within one load or one save each file is looked at once, but never across two of them.
TEST_F(PictureSlots, EveryLoadAndEverySaveLooksAtThePictureFilesAgain)
{
    QTemporaryDir folder;
    const QString icon = folder.filePath("icon.bmp");
    ASSERT_TRUE(QFile::copy(Fixture("2x2.bmp"), icon));
    // The same actor appears twice in the project, so two slots name one file and both must show
    // its current content.
    const QByteArray actor = "<schalter><picture id=\"0\" name=\"" + icon.toLocal8Bit() + "\" /></schalter>";
    const QByteArray project = "<config><raum>" + actor + actor + "</raum></config>";
    LoadText(project);
    const CRoom& room = Model().Room(0);
    EXPECT_EQ(room.Actors()[0]->m_picture[0].size(), QSize(2, 2));
    EXPECT_EQ(room.Actors()[1]->m_picture[0].size(), QSize(2, 2));

    QFile::remove(icon);
    ASSERT_TRUE(QFile::copy(Fixture("3x1.bmp"), icon));
    // Nothing is loaded again here: writing the actors is itself what brings in the 3 x 1 picture.
    m_document.WriteAllActors();
    EXPECT_EQ(room.Actors()[0]->m_picture[0].size(), QSize(3, 1));
    EXPECT_EQ(room.Actors()[1]->m_picture[0].size(), QSize(3, 1));

    QFile::remove(icon);
    ASSERT_TRUE(QFile::copy(Fixture("text.bmp"), icon));
    LoadText(project);
    // The room is fetched anew, because the reference taken above need not survive a second load.
    EXPECT_TRUE(Model().Room(0).Actors()[0]->m_picture[0].isNull());
    EXPECT_TRUE(Model().Room(0).Actors()[1]->m_picture[0].isNull());
}

} // namespace
