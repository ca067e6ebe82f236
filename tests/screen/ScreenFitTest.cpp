#include "tests/app/AppTestSupport.h"
#include "tests/screen/VirtualDisplay.h"

#include "app/MainFrame.h"
#include "app/PlanApp.h"
#include "app/ScreenFit.h"
#include "project/ProjectDocument.h"
#include "res/ResourceIds.h"
#include "view/PlanView.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTest>

namespace {

struct FirstWindowCase
{
    const char* name;
    QSize frame;
    int bar;
    // The bar's height below this width, where its menus wrap onto a second line.
    int wrapBelow;
    QSize available;
    QSize expected;
};

void PrintTo(const FirstWindowCase& row, std::ostream* out)
{
    *out << row.name;
}

class FirstWindowSizeTest : public ::testing::TestWithParam<FirstWindowCase>
{
};

TEST_P(FirstWindowSizeTest, GivesTheFramesPixelsOrScalesItEvenlyIntoTheScreen)
{
    const FirstWindowCase& row = GetParam();
    auto bar = [&row](int width) { return width < row.wrapBelow ? 2 * row.bar : row.bar; };
    EXPECT_EQ(FirstWindowSize(row.frame, bar, row.available), row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FirstWindowSizeTest,
    ::testing::Values(
        FirstWindowCase{"AFrameThatFitsKeepsItsPixels", {240, 320}, 19, 0, {800, 600}, {240, 339}},
        FirstWindowCase{"TheBarCountsAgainstTheHeight", {240, 320}, 19, 0, {240, 320}, {225, 320}},
        FirstWindowCase{"AFrameAsLargeAsThePanelShrinksByTheBar", {800, 480}, 19, 0, {800, 480}, {768, 480}},
        FirstWindowCase{"AHugeFrameFitsAndKeepsItsShape", {16384, 16384}, 20, 0, {1024, 768}, {748, 768}},
        FirstWindowCase{"AWideFrameIsLimitedByTheWidth", {4000, 1000}, 20, 0, {1000, 800}, {1000, 270}},
        FirstWindowCase{
            "ABarThatWrapsWhenNarrowIsMeasuredAgain", {400, 400}, 20, 301, {300, 400}, {300, 340}},
        FirstWindowCase{"WithoutAKnownScreenTheFrameIsTaken", {800, 480}, 19, 0, {}, {800, 499}},
        FirstWindowCase{"WithoutAMenuBar", {800, 480}, 0, 0, {800, 480}, {800, 480}}));

// The program's window on the test's own X server, which has no window manager.
class ScreenFitTest : public AppTest
{
protected:
    static QScreen* ScreenOfSize(const QSize& size)
    {
        for (QScreen* screen : QGuiApplication::screens()) {
            if (screen->geometry().size() == size)
                return screen;
        }
        return nullptr;
    }

    // What the X server says of the window, once it has shown it.
    static QRect ShownGeometry(QWidget& window)
    {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        return ServerGeometry(window.winId());
    }
};

TEST_F(ScreenFitTest, AKioskCoversExactlyItsScreen)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 800, 480));
    CPlanApp app(Model());
    app.SetKiosk(true);
    app.Startup();
    EXPECT_EQ(ShownGeometry(*app.MainFrame()), QRect(0, 0, 800, 480));
    EXPECT_TRUE(IsWholeScreen(*app.MainFrame()));
}

TEST_F(ScreenFitTest, FullScreenCoversTheScreenAndGivesTheWindowBack)
{
    CPlanApp app(Model());
    app.Startup();
    CMainFrame& frame = *app.MainFrame();
    const QRect before = ShownGeometry(frame);
    ASSERT_TRUE(before.isValid());
    ASSERT_NE(before.size(), QSize(800, 480));

    frame.RunCommand(ID_FULL_SCREEN);
    EXPECT_EQ(ShownGeometry(frame), QRect(0, 0, 800, 480));
    frame.RunCommand(ID_FULL_SCREEN);
    EXPECT_FALSE(IsWholeScreen(frame));
    EXPECT_EQ(ShownGeometry(frame), before);
}

struct ShownWindowCase
{
    const char* name;
    QSize screen;
    QSize frame;
};

void PrintTo(const ShownWindowCase& row, std::ostream* out)
{
    *out << row.name;
}

class FirstWindowTest : public ScreenFitTest, public ::testing::WithParamInterface<ShownWindowCase>
{
};

TEST_P(FirstWindowTest, FitsTheScreenItOpensOn)
{
    const ShownWindowCase& row = GetParam();
    QScreen* screen = ScreenOfSize(row.screen);
    ASSERT_NE(screen, nullptr);
    if (row.frame != Model().m_planSize) {
        ASSERT_TRUE(Document().SetPlanSize(row.frame));
    }
    CMainFrame frame(Model(), Document());
    frame.setScreen(screen);
    frame.FitWindowToPlan();
    frame.show();
    const QRect shown = ShownGeometry(frame);
    EXPECT_TRUE(screen->availableGeometry().contains(shown))
        << shown.x() << "," << shown.y() << " " << shown.width() << " × " << shown.height();
    // The plan keeps its frame's shape.
    const QSize plan = frame.View().size();
    EXPECT_NEAR(double(plan.width()) / plan.height(), double(row.frame.width()) / row.frame.height(), 0.01);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FirstWindowTest,
    ::testing::Values(ShownWindowCase{"TheHandheldsFrameOnItsOwnScreen", {240, 320}, {240, 320}},
                      ShownWindowCase{"APanelsFrameOnThePanel", {800, 480}, {800, 480}},
                      ShownWindowCase{"AHugeFrame", {800, 480}, {16384, 16384}}));

} // namespace
