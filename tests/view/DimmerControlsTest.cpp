#include "tests/view/ViewTestSupport.h"

#include "view/DimmerButton.h"
#include "view/DimmerControls.h"
#include "view/DimmerSlider.h"
#include "view/TapHoldRecognizer.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

const QColor kThumb(196, 196, 0);
const QColor kPressedThumb(255, 255, 0);

class DimmerControls : public ::testing::Test
{
protected:
    // The dimmer starts as Confirmed because a release or click is ignored while a level is being
    // sent.
    DimmerControls()
        : m_room(MakeRooms(m_fixture.m_model, {QStringLiteral("Flur")}).front()),
          m_dimmer(m_fixture.m_model.AppendActor(*m_room, 100, 100))
    {
        m_dimmer->m_kind = ActorKind::Dimmer;
        m_dimmer->m_state = ActorState::Confirmed;
    }

    CDimmerSlider& ShowSlider()
    {
        m_fixture.m_view.DimmerControls().ShowDimmerControls(m_dimmer);
        return *m_fixture.m_view.DimmerControls().Slider(*m_dimmer);
    }
    CDimmerButton& ShowButton(int step)
    {
        m_dimmer->m_useButtons = 1;
        m_fixture.m_view.DimmerControls().ShowDimmerControls(m_dimmer);
        return *m_fixture.m_view.DimmerControls().Button(*m_dimmer, step);
    }
    // Presses the thumb, moves it by dy (if at all) and lets go.
    static void DragThumb(CDimmerSlider& slider, int dy)
    {
        const QPoint grip = slider.ThumbRect().center();
        QTest::mousePress(&slider, Qt::LeftButton, {}, grip);
        if (dy)
            QTest::mouseMove(&slider, grip + QPoint(0, dy));
        QTest::mouseRelease(&slider, Qt::LeftButton, {}, grip + QPoint(0, dy));
    }
    static QColor ThumbColour(CDimmerSlider& slider)
    {
        QImage image(slider.size(), QImage::Format_RGB32);
        slider.render(&image);
        return image.pixelColor(slider.ThumbRect().center());
    }
    // The level queued since the last call, or -1 when nothing was queued.
    int QueuedLevel()
    {
        std::shared_ptr<CActor> queued = m_fixture.m_model.m_queue.Pop();
        if (!queued)
            return -1;
        EXPECT_EQ(queued, m_dimmer);
        EXPECT_EQ(queued->m_state.load(), ActorState::Sending);
        return queued->m_requestedValue.load();
    }

    // Members are initialised in this order, and m_room and m_dimmer are made from m_fixture's
    // model, so it has to stay ahead of them.
    CViewFixture m_fixture;
    CFakePrompts m_prompts;
    std::shared_ptr<CRoom> m_room;
    std::shared_ptr<CActor> m_dimmer;
};

struct CLevelCase
{
    const char* name;
    // Slider value, counted from 0 at the top to 255 at the bottom, so it runs against the level.
    int position;
    int level;
};

class DimmerSliderLevel : public DimmerControls, public ::testing::WithParamInterface<CLevelCase>
{
};

// A press and release without a move leaves the value alone, so the level comes purely from the
// position set here. The second pop proves that one release queues one entry.
TEST_P(DimmerSliderLevel, ReleasingTheThumbQueuesTheLevelOfItsPosition)
{
    CDimmerSlider& slider = ShowSlider();
    slider.setValue(GetParam().position);
    DragThumb(slider, 0);
    EXPECT_EQ(QueuedLevel(), GetParam().level);
    EXPECT_EQ(QueuedLevel(), -1);
}

// Each block of 16 positions shares a level, 16 - position / 16: position 15 gives 16 - 0 = 16,
// position 16 gives 15 and 254 gives 16 - 15 = 1. By that rule 255 would give 1 as well, but the
// very bottom has to mean off, so it is a case of its own.
INSTANTIATE_TEST_SUITE_P(Positions, DimmerSliderLevel,
                         ::testing::Values(CLevelCase{"Top", 0, 16}, CLevelCase{"EndOfTheFirstBlock", 15, 16},
                                           CLevelCase{"StartOfTheSecondBlock", 16, 15},
                                           CLevelCase{"StartOfTheLastBlock", 240, 1},
                                           CLevelCase{"OneAboveTheBottom", 254, 1},
                                           CLevelCase{"Bottom", 255, 0}),
                         [](const ::testing::TestParamInfo<CLevelCase>& info) { return info.param.name; });

TEST_F(DimmerControls, TheSliderStartsAtTheTopAndAReleaseThereSendsFullLevel)
{
    // The confirmed level is not carried over to the slider. Its value is 0 whatever the dimmer
    // last reported, and value 0 stands for level 16.
    m_dimmer->m_confirmedValue = 3;
    CDimmerSlider& slider = ShowSlider();
    EXPECT_EQ(slider.value(), 0);
    EXPECT_LT(slider.ThumbRect().center().y(), slider.height() / 2);
    DragThumb(slider, 0);
    EXPECT_EQ(QueuedLevel(), 16);
}

TEST_F(DimmerControls, DraggingTheThumbToTheBottomSendsLevelZero)
{
    CDimmerSlider& slider = ShowSlider();
    // 200 pixels is more than three times the slider's height of 62, so the value has to stop at
    // the end of its range.
    DragThumb(slider, 200);
    EXPECT_EQ(slider.value(), CDimmerSlider::kRangeMax);
    EXPECT_EQ(QueuedLevel(), 0);
}

TEST_F(DimmerControls, AReleaseWhileTheLastLevelIsUnderWaySendsNothingUntilItEnds)
{
    CDimmerSlider& slider = ShowSlider();
    DragThumb(slider, 0);
    EXPECT_EQ(QueuedLevel(), 16);
    // The thumb may still be moved while level 16 is under way, but letting go neither queues
    // level 0 nor overwrites the requested 16.
    slider.setValue(255);
    DragThumb(slider, 0);
    EXPECT_EQ(QueuedLevel(), -1);
    EXPECT_EQ(m_dimmer->m_requestedValue.load(), 16);

    m_dimmer->m_state = ActorState::Confirmed; // the worker has finished
    // The thumb is still at 255, so the same release that was refused before now sends level 0.
    DragThumb(slider, 0);
    EXPECT_EQ(QueuedLevel(), 0);
}

TEST_F(DimmerControls, ThePressedThumbIsTheBrighterYellow)
{
    CDimmerSlider& slider = ShowSlider();
    EXPECT_EQ(ThumbColour(slider), kThumb);
    const QPoint grip = slider.ThumbRect().center();
    QTest::mousePress(&slider, Qt::LeftButton, {}, grip);
    // A press alone is still undecided between tap, drag and hold. Moving by twice the slack makes
    // it a drag, and only then does the thumb count as pressed.
    QTest::mouseMove(&slider, grip + QPoint(0, 2 * CTapHoldRecognizer::kSlack));
    EXPECT_TRUE(slider.isSliderDown());
    EXPECT_EQ(ThumbColour(slider), kPressedThumb);
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, grip + QPoint(0, 2 * CTapHoldRecognizer::kSlack));
    EXPECT_EQ(ThumbColour(slider), kThumb);
}

TEST_F(DimmerControls, TheSliderIsAGreyAreaInAOnePixelFrame)
{
    CDimmerSlider& slider = ShowSlider();
    QImage image(slider.size(), QImage::Format_RGB32);
    slider.render(&image);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black));
    // The slider is 20 x 62 pixels, so (19, 61) is its last pixel. The two grey samples lie just
    // inside the frame, clear of the thumb.
    EXPECT_EQ(image.pixelColor(19, 61), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(1, 1), QColor(160, 160, 160));
    EXPECT_EQ(image.pixelColor(2, 58), QColor(160, 160, 160));
}

TEST_F(DimmerControls, AHoldOnTheSliderNeitherMovesItNorSendsNorOpensAMenu)
{
    CDimmerSlider& slider = ShowSlider();
    const QPoint grip = slider.ThumbRect().center();
    // A right press is a hold at once, so the move that follows must not turn into a drag.
    QTest::mousePress(&slider, Qt::RightButton, {}, grip);
    QTest::mouseMove(&slider, grip + QPoint(0, 40));
    QTest::mouseRelease(&slider, Qt::RightButton, {}, grip + QPoint(0, 40));
    EXPECT_EQ(slider.value(), 0);

    QTest::mousePress(&slider, Qt::LeftButton, {}, grip);
    // The same with the left button: waiting 100 ms beyond the hold time lets the recogniser
    // decide on a hold before the pointer moves.
    QTest::qWait(CTapHoldRecognizer::kHoldTimeMs + 100);
    QTest::mouseMove(&slider, grip + QPoint(0, 40));
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, grip + QPoint(0, 40));
    EXPECT_EQ(slider.value(), 0);
    EXPECT_FALSE(slider.isSliderDown());

    EXPECT_EQ(QueuedLevel(), -1);
    EXPECT_TRUE(m_prompts.m_menus.empty());
}

struct CStepCase
{
    const char* name;
    int confirmed;
    int step;
    int queued; // -1: nothing
};

class DimmerButtonStep : public DimmerControls, public ::testing::WithParamInterface<CStepCase>
{
};

// The new level is confirmed + step, so 5 becomes 6 or 4. A result outside 0 to 16, such as 16 + 1
// or 0 - 1, queues nothing at all instead of repeating the limit.
TEST_P(DimmerButtonStep, AClickStepsTheConfirmedLevelWithinTheRange)
{
    m_dimmer->m_confirmedValue = GetParam().confirmed;
    CDimmerButton& button = ShowButton(GetParam().step);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(QueuedLevel(), GetParam().queued);
}

INSTANTIATE_TEST_SUITE_P(Levels, DimmerButtonStep,
                         ::testing::Values(CStepCase{"PlusFromFive", 5, +1, 6},
                                           CStepCase{"MinusFromFive", 5, -1, 4},
                                           CStepCase{"MinusFromOne", 1, -1, 0},
                                           CStepCase{"PlusAtTheTop", 16, +1, -1},
                                           CStepCase{"MinusAtTheBottom", 0, -1, -1}),
                         [](const ::testing::TestParamInfo<CStepCase>& info) { return info.param.name; });

TEST_F(DimmerControls, AButtonDoesNothingWhileALevelIsUnderWayOrWhenHeld)
{
    m_dimmer->m_confirmedValue = 5;
    CDimmerButton& plus = ShowButton(+1);
    // The right button stands for a hold, which a button does not treat as a click.
    QTest::mouseClick(&plus, Qt::RightButton);
    EXPECT_EQ(QueuedLevel(), -1);

    m_dimmer->m_state = ActorState::Sending;
    // 9 differs from the 6 that a step from the confirmed 5 would request, so an overwritten value
    // would show.
    m_dimmer->m_requestedValue = 9;
    QTest::mouseClick(&plus, Qt::LeftButton);
    EXPECT_EQ(m_dimmer->m_requestedValue.load(), 9);
    EXPECT_TRUE(m_fixture.m_model.m_queue.IsEmpty());
}

TEST_F(DimmerControls, ControlsOfADeletedDimmerDoNothing)
{
    CDimmerSlider& slider = ShowSlider();
    QPointer<CDimmerSlider> guard(&slider);
    std::weak_ptr<CActor> weak = m_dimmer;
    m_fixture.m_model.RemoveActor(*m_room, m_dimmer);
    m_dimmer.reset();
    EXPECT_TRUE(weak.expired());
    // Until the plan hears of the change the controls stay, and must stay harmless.
    ASSERT_FALSE(guard.isNull());
    DragThumb(*guard, 0);
    EXPECT_TRUE(m_fixture.m_model.m_queue.IsEmpty());
    m_fixture.m_view.ProjectChanged();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

} // namespace
