#include "tests/view/ViewTestSupport.h"

#include "view/BuiltInPictures.h"

#include "project/PictureLoader.h"
#include "view/DimmerControls.h"
#include "view/DimmerSlider.h"
#include "view/PlanTransform.h"

#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QColor kMarkerColour(0, 255, 255);
constexpr int kBlock = 40;

// A colour of its own for each 40 x 40 block of the frame.
QColor BlockColour(int column, int row)
{
    // Column sets red and blue, row sets green, so neighbouring blocks differ. The remainders keep
    // the channels within 0 to 255: red ends at 30 + 25 * 7 = 205, green at 210, and blue goes
    // down to 95. The pattern repeats after 8 columns and 10 rows, so block (9, 11) has the colour
    // of block (1, 1).
    return QColor(30 + 25 * (column % 8), 30 + 20 * (row % 10), 200 - 15 * (column % 8));
}

// A background drawn for the frame at one pixel per frame pixel, in blocks of one colour each,
// so a pixel tells which part of the plan it shows even after smooth scaling.
QImage BlockBackground(const QSize& frame)
{
    QImage image(frame, QImage::Format_RGB32);
    QPainter painter(&image);
    // The loops go on while a block's top left corner lies inside the frame, so a block cut off by
    // the edge would still be painted. This matters because a new QImage starts with undefined
    // pixels.
    for (int row = 0; row * kBlock < frame.height(); ++row) {
        for (int column = 0; column * kBlock < frame.width(); ++column)
            painter.fillRect(column * kBlock, row * kBlock, kBlock, kBlock, BlockColour(column, row));
    }
    return image;
}

struct CScaleCase
{
    const char* name;
    QSize frame;
    QSize window;
};

class PlanScale : public ::testing::TestWithParam<CScaleCase>
{
protected:
    PlanScale()
        : m_fixture(GetParam().window), m_room(MakeRooms(m_fixture.m_model, {QStringLiteral("Flur")}).front())
    {
        m_fixture.m_model.m_planSize = GetParam().frame;
        SetBackgroundPicture(*m_room, BlockBackground(GetParam().frame));
        m_fixture.m_view.m_marker = SolidPicture(QSize(16, 16), kMarkerColour, kMarkerColour);
        m_fixture.m_view.ProjectChanged();
    }

    // Must stay declared before m_room, whose initialiser already uses the fixture's model.
    CViewFixture m_fixture;
    std::shared_ptr<CRoom> m_room;
};

TEST_P(PlanScale, AnActorSitsOnTheSamePartOfTheBackgroundAtEveryScale)
{
    // Actors in the middle of blocks: the picture's transparent corner shows the block it
    // lies on, its square the picture itself.
    const QSize frame = GetParam().frame;
    std::vector<QPoint> blocks;
    // Takes whole blocks only, and leaves gaps so that the 32 pixel pictures stay apart. A 240 x
    // 320 frame gives columns 0, 2, 4 and rows 0, 3, 6, so nine actors.
    for (int row = 0; (row + 1) * kBlock <= frame.height(); row += 3) {
        for (int column = 0; (column + 1) * kBlock <= frame.width(); column += 2)
            blocks.push_back({column, row});
    }
    // At offset (4, 2) a 32 x 32 picture covers pixels 4 to 35 across and 2 to 33 down, and so
    // stays inside its 40 pixel block. Block (2, 3) puts its actor at (84, 122).
    for (const QPoint& block : blocks)
        m_fixture.m_model.AppendActor(*m_room, block.x() * kBlock + 4, block.y() * kBlock + 2);

    const QImage image = RenderView(m_fixture.m_view);
    const CPlanTransform transform = m_fixture.m_view.Transform();
    for (const QPoint& block : blocks) {
        const QPoint corner(block.x() * kBlock + 4, block.y() * kBlock + 2);
        // One pixel into the picture is still key colour, so the background shows through. It also
        // lies 5 and 3 frame pixels from the block's edges, which keeps smoothing between blocks
        // away from the probe.
        const QPoint key = transform.ToView(corner + QPoint(1, 1));
        const QPoint square = transform.ToView(corner + kSquareProbe);
        EXPECT_EQ(image.pixelColor(key), BlockColour(block.x(), block.y())) << block.x() << "," << block.y();
        EXPECT_EQ(image.pixelColor(square), BuiltInColour(kSwitchOffUnsettled))
            << block.x() << "," << block.y();
    }
}

TEST_P(PlanScale, TheRoomMarkerStaysInTheWindowsCorner)
{
    const QImage image = RenderView(m_fixture.m_view);
    // The marker keeps its 16 x 16 pixels at each scale. In a window 240 wide, right is 239 and
    // the marker spans x 224 to 239, so (224, 15) is its last corner and (223, 16) lies just
    // outside.
    const int right = GetParam().window.width() - 1;
    EXPECT_EQ(image.pixelColor(right, 0), kMarkerColour);
    EXPECT_EQ(image.pixelColor(right - 15, 15), kMarkerColour);
    EXPECT_NE(image.pixelColor(right - 16, 16), kMarkerColour);
}

TEST_P(PlanScale, TheFrameIsCentredWithPlainMargins)
{
    const CPlanTransform transform = m_fixture.m_view.Transform();
    const QRect plan = transform.BackgroundRect();
    const QRect window(QPoint(0, 0), GetParam().window);
    EXPECT_TRUE(window.contains(plan));
    EXPECT_TRUE(plan.width() == window.width() || plan.height() == window.height()) << "as large as fits";
    // QRect's right and bottom are the last pixels inside, so both differences count margin
    // pixels. An odd remainder cannot be split evenly, hence the tolerance of one.
    EXPECT_LE(std::abs((plan.left() - window.left()) - (window.right() - plan.right())), 1);
    EXPECT_LE(std::abs((plan.top() - window.top()) - (window.bottom() - plan.bottom())), 1);
    const QImage image = RenderView(m_fixture.m_view);
    // A margin exists only on the axis that does not limit the scale. 240 x 320 in 800 x 480
    // becomes 360 x 480 with 220 pixels left and right; 800 x 480 in 400 x 300 becomes 400 x 240
    // with 30 above and below.
    if (plan.left() > 0) {
        EXPECT_EQ(image.pixelColor(0, window.height() / 2), QColor(Qt::white));
    }
    if (plan.bottom() < window.bottom()) {
        EXPECT_EQ(image.pixelColor(window.width() / 2, window.bottom()), QColor(Qt::white));
    }
}

const CScaleCase kScaleCases[] = {
    {"Handheld", {240, 320}, {240, 320}},          {"Double", {240, 320}, {480, 640}},
    {"HandheldOnAPanel", {240, 320}, {800, 480}},  {"TwoAndAHalf", {240, 320}, {600, 800}},
    {"PanelFrameSmaller", {800, 480}, {400, 300}}, {"PanelFrameFullHd", {800, 480}, {1920, 1080}},
};

// The case name becomes part of the test name, so it has to be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Sizes, PlanScale, ::testing::ValuesIn(kScaleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlanScaleInput, ADragAtTwoAndAHalfStoresFramePositions)
{
    CViewFixture fixture(QSize(600, 800));
    CFakePrompts prompts;
    CRoom& room = *MakeRooms(fixture.m_model, {QStringLiteral("Flur")}).front();
    auto actor = fixture.m_model.AppendActor(room, 40, 60);
    fixture.m_model.m_editMode = true;
    // The screen positions below are worked out for this scale, so the test stops here if it
    // differs.
    ASSERT_DOUBLE_EQ(fixture.m_view.Transform().Scale(), 2.5);
    // (110, 160) on screen is frame pixel (44, 64): four pixels into the picture.
    QTest::mousePress(&fixture.m_view, Qt::LeftButton, {}, {110, 160});
    // (300, 400) is frame pixel (120, 160). The actor keeps the four pixels between its corner and
    // the grab point, and so ends at (116, 156).
    QTest::mouseMove(&fixture.m_view, {300, 400});
    QTest::mouseRelease(&fixture.m_view, Qt::LeftButton, {}, {300, 400});
    EXPECT_EQ(QPoint(actor->m_x, actor->m_y), QPoint(120 - 4, 160 - 4));
}

TEST(PlanScaleInput, ATapHitsTheActorWhereItIsDrawn)
{
    CViewFixture fixture(QSize(480, 640));
    CFakePrompts prompts;
    CRoom& room = *MakeRooms(fixture.m_model, {QStringLiteral("Flur")}).front();
    auto actor = fixture.m_model.AppendActor(room, 100, 100);
    // The picture covers (200, 200) to (264, 264) at scale 2; (140, 140), where it sits
    // unscaled, is empty plan.
    QTest::mouseClick(&fixture.m_view, Qt::LeftButton, {}, {140, 140});
    EXPECT_EQ(actor->m_state.load(), ActorState::Initial);
    // Frame pixel (125, 125), which is 25 pixels into the picture.
    QTest::mouseClick(&fixture.m_view, Qt::LeftButton, {}, {250, 250});
    EXPECT_EQ(actor->m_state.load(), ActorState::Sending);
}

TEST(PlanScaleControls, ShownDimmerControlsScaleWithThePlan)
{
    CViewFixture fixture(QSize(480, 640));
    CRoom& room = *MakeRooms(fixture.m_model, {QStringLiteral("Flur")}).front();
    auto dimmer = fixture.m_model.AppendActor(room, 100, 100);
    dimmer->m_kind = ActorKind::Dimmer;
    fixture.m_view.DimmerControls().ShowDimmerControls(dimmer);
    QWidget* slider = fixture.m_view.DimmerControls().Slider(*dimmer);
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->geometry(), QRect(2 * (100 - 20), 2 * (100 - 30), 40, 124));
    fixture.m_view.SetFitToWindow(false);
    EXPECT_EQ(slider->geometry(), QRect(100 - 20, 100 - 30, 20, 62));
}

TEST(PlanScaleOff, WithoutFittingTheBackgroundCoversTheWindowAndActorsKeepTheirPixels)
{
    CViewFixture fixture(QSize(480, 640));
    CRoom& room = *MakeRooms(fixture.m_model, {QStringLiteral("Flur")}).front();
    SetBackgroundPicture(room, SolidPicture(QSize(3, 2), QColor(40, 70, 110), QColor(40, 70, 110)));
    fixture.m_model.AppendActor(room, 100, 100);
    fixture.m_view.SetFitToWindow(false);
    const QImage image = RenderView(fixture.m_view);
    EXPECT_EQ(image.pixelColor(0, 639), QColor(40, 70, 110));
    EXPECT_EQ(image.pixelColor(479 - 20, 639), QColor(40, 70, 110));
    EXPECT_EQ(image.pixelColor(100 + kSquareProbe.x(), 100 + kSquareProbe.y()),
              BuiltInColour(kSwitchOffUnsettled));
}

TEST(PlanScaleOff, AtTheFramesSizeFittingChangesNoPixel)
{
    CViewFixture fixture;
    CRoom& room = *MakeRooms(fixture.m_model, {QStringLiteral("Flur")}).front();
    SetBackgroundPicture(room, BlockBackground(QSize(240, 320)));
    for (int i = 0; i < 12; ++i)
        fixture.m_model.AppendActor(room, 17 * i, 25 * i)->m_name = QStringLiteral("Licht");
    const QImage fitted = RenderView(fixture.m_view);
    fixture.m_view.SetFitToWindow(false);
    EXPECT_EQ(RenderView(fixture.m_view), fitted);
}

} // namespace
