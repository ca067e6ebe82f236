#include "project/PictureLoader.h"
#include "tests/project/ProjectTestSupport.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <unistd.h>

#include <vector>

namespace {

// A picture of side x side pixels in 24 bits, decoded into four bytes a pixel.
QString WritePicture(const QTemporaryDir& folder, const QString& name, int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(qRgb(10, 200, 30));
    const QString path = folder.filePath(name);
    EXPECT_TRUE(image.save(path, "BMP"));
    return path;
}

class DecodeCache : public ProjectTest
{
protected:
    void TearDown() override
    {
        SetDecodedPictureBudget(0);
        ReleaseUnusedPictures();
    }
};

// One file named under a dozen spellings once took a decoded copy per spelling: 1.6 GB for a
// 96 MB BMP. Every spelling, a link and a hard link included, must give the same pixels.
TEST_F(DecodeCache, OneFileUnderManySpellingsIsDecodedOnce)
{
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir("sub"));
    const QString path = WritePicture(folder, "plan.bmp", 64);
    const QString link = folder.filePath("link.bmp");
    const QString hardLink = folder.filePath("hard.bmp");
    ASSERT_EQ(symlink(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()), 0);
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(hardLink).constData()), 0);
    const QString spellings[] = {
        path,
        folder.path() + "/./plan.bmp",
        folder.path() + "//plan.bmp",
        folder.path() + "/sub/../plan.bmp",
        folder.path() + "/././sub/.././plan.bmp",
        link,
        hardLink,
    };

    ReleaseUnusedPictures();
    const qint64 before = DecodedPictureBytes();
    std::vector<QImage> held;
    for (const QString& spelling : spellings) {
        held.push_back(LoadPictureFile(spelling).image);
        ASSERT_FALSE(held.back().isNull()) << spelling.toStdString();
        EXPECT_EQ(held.back().cacheKey(), held.front().cacheKey()) << spelling.toStdString();
    }
    EXPECT_LT(DecodedPictureBytes() - before, 2 * held.front().sizeInBytes());

    // The same through a project whose actors name it each their own way.
    QByteArray project = "<config><raum>";
    for (const QString& spelling : spellings)
        project += "<schalter><picture id=\"0\" name=\"" + QFile::encodeName(spelling) + "\" /></schalter>";
    LoadText(project + "</raum></config>");
    for (const std::shared_ptr<CActor>& actor : Model().Room(0).Actors())
        EXPECT_EQ(actor->m_picture[0].cacheKey(), held.front().cacheKey());
}

TEST_F(DecodeCache, APictureBeyondTheBudgetOpensButIsNotDrawnUntilThereIsRoom)
{
    QTemporaryDir folder;
    const QString first = WritePicture(folder, "first.bmp", 64);
    const QString second = WritePicture(folder, "second.bmp", 64);
    // Room for one 64 x 64 picture of four bytes a pixel and the bytes of its file while it is
    // read, not for two.
    SetDecodedPictureBudget(64 * 64 * 4 * 2);

    QImage held = LoadPictureFile(first).image;
    ASSERT_FALSE(held.isNull());
    const CPictureFile refused = LoadPictureFile(second);
    EXPECT_TRUE(refused.opened);
    EXPECT_TRUE(refused.image.isNull());
    EXPECT_EQ(refused.width, 0);

    // Once nothing holds the first picture, the second fits.
    held = QImage();
    const CPictureFile decoded = LoadPictureFile(second);
    EXPECT_FALSE(decoded.image.isNull());
    EXPECT_EQ(decoded.width, 64);
}

TEST_F(DecodeCache, PicturesNobodyHoldsAreLetGoAndThoseInUseStay)
{
    QTemporaryDir folder;
    const QString kept = WritePicture(folder, "kept.bmp", 32);
    const QString dropped = WritePicture(folder, "dropped.bmp", 128);
    ReleaseUnusedPictures();
    const qint64 before = DecodedPictureBytes();

    const QImage held = LoadPictureFile(kept).image;
    LoadPictureFile(dropped);
    EXPECT_GE(DecodedPictureBytes() - before, held.sizeInBytes() + 128 * 128 * 4);
    ReleaseUnusedPictures();
    EXPECT_GE(DecodedPictureBytes() - before, held.sizeInBytes());
    EXPECT_LT(DecodedPictureBytes() - before, 128 * 128 * 4);
    EXPECT_EQ(LoadPictureFile(kept).image.cacheKey(), held.cacheKey());
}

} // namespace
