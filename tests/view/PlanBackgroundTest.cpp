#include "tests/view/ViewTestSupport.h"

#include "view/PlanBackgrounds.h"
#include "view/PlanLayer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QColor RoomColour(int room)
{
    return QColor(QColor::fromHsv((room * 47) % 360, 200, 200).rgb());
}

// A project of rooms whose backgrounds are solid pictures of their own colour, each a file.
class PlanBackground : public ::testing::Test
{
protected:
    void LoadRooms(int count, QSize picture = QSize(24, 32), QSize frame = QSize())
    {
        QByteArray project = "<config";
        if (frame.isValid())
            project += " planbreite=\"" + QByteArray::number(frame.width()) + "\" planhoehe=\"" +
                       QByteArray::number(frame.height()) + "\"";
        project += ">";
        for (int i = 0; i < count; ++i) {
            QImage plan(picture, QImage::Format_RGB32);
            plan.fill(RoomColour(i));
            const QString path = m_folder.filePath(QStringLiteral("plan%1.bmp").arg(i));
            ASSERT_TRUE(plan.save(path, "BMP"));
            project += "<raum><picture name=\"" + QFile::encodeName(path) + "\" /></raum>";
        }
        ASSERT_TRUE(m_fixture.m_document.LoadText(project + "</config>"));
        m_fixture.m_view.ProjectChanged();
    }

    // What the plan prepares a background for at its size now.
    CBackgroundTarget Target()
    {
        CPlanLayer::CScene scene;
        scene.transform = m_fixture.m_view.Transform();
        scene.size = m_fixture.m_view.size();
        return BackgroundTarget(scene);
    }

    bool Prepared(int room) { return Backgrounds().IsPrepared(m_fixture.m_model.Room(room), Target()); }
    CPlanBackgrounds& Backgrounds() { return m_fixture.m_view.Backgrounds(); }
    QColor Shown() { return RenderView(m_fixture.m_view).pixelColor(100, 200); }

    QTemporaryDir m_folder;
    CViewFixture m_fixture;
};

// After a room is shown, the rooms beside it in the menu's order are prepared ahead, by the
// plan's own thread, and no others, so switching to a neighbour finds it ready.
TEST_F(PlanBackground, TheShownRoomsNeighboursArePreparedAheadAndNoOthers)
{
    LoadRooms(6);
    EXPECT_EQ(Shown(), RoomColour(0));
    // Taken in by the event loop, as the running program does.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Prepared(1) && Prepared(5); }, 5000))
        << "the next room, and the previous one round the menu";
    EXPECT_TRUE(Prepared(0));

    m_fixture.m_model.m_currentRoom = 3;
    EXPECT_EQ(Shown(), RoomColour(3));
    Backgrounds().WaitUntilPrepared();
    EXPECT_TRUE(Prepared(2));
    EXPECT_TRUE(Prepared(4));
    EXPECT_EQ(Shown(), RoomColour(3));
}

// Beside the shown room the prepared backgrounds stay within their budget, whatever the
// number of rooms: the next and the previous one, and as many more as the budget holds.
TEST_F(PlanBackground, ThePreparedBackgroundsStayWithinTheirBudget)
{
    m_fixture.m_view.resize(1920, 1080);
    LoadRooms(12);
    for (int room = 0; room < 12; ++room) {
        m_fixture.m_model.m_currentRoom = room;
        EXPECT_EQ(RenderView(m_fixture.m_view).pixelColor(960, 540), RoomColour(room));
        Backgrounds().WaitUntilPrepared();
    }
    const qint64 one = 1920 * 1080 * 4;
    EXPECT_GE(Backgrounds().HeldBytes(), 3 * one) << "the shown room and both neighbours";
    EXPECT_LE(Backgrounds().HeldBytes(), one + std::max(2 * one, kPreparedBackgroundBytes));
}

// A plan frame far larger than the window, fitted or not: the background is prepared for its
// place in the window, so a frame of 16384 x 16384 costs memory by the window's size.
TEST_F(PlanBackground, AFrameFarLargerThanTheWindowCostsTheWindowsSizeOnly)
{
    LoadRooms(1, QSize(64, 64), QSize(16384, 16384));
    for (const bool fit : {true, false}) {
        m_fixture.m_view.SetFitToWindow(fit);
        EXPECT_EQ(RenderView(m_fixture.m_view).pixelColor(120, 160), RoomColour(0)) << fit;
        EXPECT_LE(Backgrounds().HeldBytes(), 240 * 320 * 4) << fit;
        EXPECT_TRUE(QRect(0, 0, 240, 320).contains(QRect(QPoint(0, 0), Target()))) << fit;
    }
}

// A background whose file cannot be read, or does not decode, draws nothing; setting the path
// again reads the file again, also when the path is the same.
TEST_F(PlanBackground, AnUnreadableBackgroundDrawsNothingUntilItsPathIsSetAgain)
{
    LoadRooms(1);
    CRoom& room = m_fixture.m_model.Room(0);
    const QString path = room.GetBackgroundPath();
    for (const QByteArray& bytes : {QByteArray("not a picture"), QByteArray()}) {
        if (bytes.isEmpty()) {
            QFile::remove(path);
        } else {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        room.SetBackgroundPath(path);
        EXPECT_EQ(Shown(), QColor(Qt::white)) << bytes.constData();
        EXPECT_EQ(room.GetBackgroundPath(), path);
    }

    QImage plan(8, 8, QImage::Format_RGB32);
    plan.fill(Qt::darkCyan);
    ASSERT_TRUE(plan.save(path, "BMP"));
    EXPECT_EQ(Shown(), QColor(Qt::white)) << "not read again on every paint";
    room.SetBackgroundPath(path);
    EXPECT_EQ(Shown(), QColor(Qt::darkCyan));
}

// A new size prepares the shown room's background again, pixel for pixel at the new size.
TEST_F(PlanBackground, ANewSizePreparesTheBackgroundAgainForIt)
{
    LoadRooms(3);
    EXPECT_EQ(Shown(), RoomColour(0));
    m_fixture.m_view.resize(480, 640);
    const QImage image = RenderView(m_fixture.m_view);
    EXPECT_EQ(image.pixelColor(479, 639), RoomColour(0));
    EXPECT_TRUE(Prepared(0));
    Backgrounds().WaitUntilPrepared();
    EXPECT_TRUE(Prepared(1));
}

} // namespace
