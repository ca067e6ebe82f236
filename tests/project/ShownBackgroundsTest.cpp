#include "project/ShownBackgrounds.h"
#include "project/PictureLoader.h"
#include "tests/project/ProjectTestSupport.h"

#include <QImage>
#include <QTemporaryDir>

namespace {

class ShownBackgrounds : public ProjectTest
{
protected:
    // A plan of side x side pixels, decoded into four bytes a pixel.
    QString WritePlan(const QString& name, int side)
    {
        QImage image(side, side, QImage::Format_RGB32);
        image.fill(qRgb(200, 180, 20));
        const QString path = m_folder.filePath(name);
        EXPECT_TRUE(image.save(path, "BMP"));
        return path;
    }

    // One room per background path, each with one switch.
    void LoadRooms(const QStringList& backgrounds)
    {
        QByteArray project = "<config>";
        for (const QString& path : backgrounds)
            project +=
                "<raum><picture name=\"" + QFile::encodeName(path) + "\" /><schalter name=\"a\" /></raum>";
        LoadText(project + "</config>");
    }

    QTemporaryDir m_folder;
};

TEST_F(ShownBackgrounds, ALoadDecodesOnlyTheFirstRoomsBackgroundAndShowingARoomDecodesItsOwn)
{
    LoadRooms({WritePlan("a.bmp", 8), WritePlan("b.bmp", 8), WritePlan("c.bmp", 8)});
    EXPECT_FALSE(Model().Room(0).IsBackgroundPending());
    EXPECT_EQ(Model().Room(0).m_background.size(), QSize(8, 8));
    for (int i : {1, 2}) {
        EXPECT_TRUE(Model().Room(i).IsBackgroundPending());
        EXPECT_TRUE(Model().Room(i).m_background.isNull());
    }

    EXPECT_EQ(ShowBackground(Model(), Model().Room(1)).size(), QSize(8, 8));
    EXPECT_FALSE(Model().Room(1).IsBackgroundPending());
    EXPECT_TRUE(Model().Room(2).IsBackgroundPending());
}

// The picture of a background is looked for when its room is shown, so what counts is the
// file then: one that cannot be read leaves the room without a background, and is not read
// again on every paint.
TEST_F(ShownBackgrounds, ABackgroundWhoseFileCannotBeReadWhenShownIsNotDrawn)
{
    const QString plan = WritePlan("gone.bmp", 8);
    LoadRooms({WritePlan("first.bmp", 8), plan, m_folder.filePath("never.bmp")});
    ASSERT_TRUE(QFile::remove(plan));
    EXPECT_TRUE(ShowBackground(Model(), Model().Room(1)).isNull());
    EXPECT_TRUE(ShowBackground(Model(), Model().Room(2)).isNull());

    ASSERT_TRUE(QFile::copy(TestDataPath("project/2x2.bmp"), plan));
    EXPECT_TRUE(ShowBackground(Model(), Model().Room(1)).isNull());
    EXPECT_EQ(Model().Room(1).GetBackgroundPath(), plan);
}

TEST_F(ShownBackgrounds, RoomsNotShownRecentlyLetGoOfTheirBackgroundsBeyondTheBudgetAndDecodeThemOnReturn)
{
    // Three plans of 11.6 MB each: two fit the budget together, three do not.
    constexpr int kSide = 1700;
    static_assert(2 * qint64(kSide) * kSide * 4 <= kKeptBackgroundBytes);
    static_assert(3 * qint64(kSide) * kSide * 4 > kKeptBackgroundBytes);
    LoadRooms({WritePlan("a.bmp", kSide), WritePlan("b.bmp", kSide), WritePlan("c.bmp", kSide)});
    CRoom& a = Model().Room(0);
    CRoom& b = Model().Room(1);
    CRoom& c = Model().Room(2);

    ShowBackground(Model(), a);
    ShowBackground(Model(), b);
    ShowBackground(Model(), a);
    EXPECT_FALSE(a.IsBackgroundPending());
    EXPECT_FALSE(b.IsBackgroundPending());
    const qint64 twoPlans = DecodedPictureBytes();

    // b was shown less recently than a, so it goes when c comes.
    ShowBackground(Model(), c);
    EXPECT_FALSE(a.IsBackgroundPending());
    EXPECT_TRUE(b.IsBackgroundPending());
    EXPECT_TRUE(b.m_background.isNull());
    EXPECT_FALSE(c.IsBackgroundPending());
    EXPECT_LE(DecodedPictureBytes(), twoPlans);

    EXPECT_EQ(ShowBackground(Model(), b).size(), QSize(kSide, kSide));
    EXPECT_TRUE(a.IsBackgroundPending());
    EXPECT_FALSE(c.IsBackgroundPending());
}

TEST_F(ShownBackgrounds, APictureWithoutAPathIsNeverDropped)
{
    LoadRooms({QString(), WritePlan("large.bmp", 1700), WritePlan("larger.bmp", 2400)});
    CRoom& unnamed = Model().Room(0);
    ShowBackground(Model(), unnamed);
    unnamed.m_background = QImage(2000, 2000, QImage::Format_RGB32);
    ShowBackground(Model(), Model().Room(1));
    ShowBackground(Model(), Model().Room(2));
    EXPECT_EQ(unnamed.m_background.size(), QSize(2000, 2000));
    EXPECT_TRUE(Model().Room(1).IsBackgroundPending());
}

} // namespace
