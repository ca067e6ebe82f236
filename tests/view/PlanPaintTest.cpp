#include "tests/view/ViewTestSupport.h"
#include "view/SendingMark.h"

#include "project/PictureLoader.h"
#include "res/ResourceIds.h"
#include "view/BuiltInPictures.h"
#include "view/HitTest.h"
#include "view/PictureCache.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

const QColor kBackground(40, 70, 110);
const QColor kMarkerColour(0, 255, 255);
const QColor kUserKey(255, 0, 255);

// Takes slots 0 to 5 and does not check the range. The six colours differ from each other and from
// the background and marker.
QColor UserColour(int slot)
{
    static const QColor kColours[] = {{10, 130, 10},  {130, 10, 10},  {10, 10, 130},
                                      {130, 130, 10}, {10, 130, 130}, {130, 10, 130}};
    return kColours[slot];
}

class PlanPaint : public ::testing::Test
{
protected:
    PlanPaint() : m_fixture(), m_room(MakeRooms(m_fixture.m_model, {QStringLiteral("Wohnen")}).front())
    {
        SetBackgroundPicture(*m_room, SolidPicture(QSize(3, 2), kBackground, kBackground));
        m_fixture.m_view.m_marker = SolidPicture(QSize(16, 16), kMarkerColour, kMarkerColour);
    }

    // Paints the whole view again on every call, so it shows changes made since the last one.
    // Tests that probe several points of one state render once and keep the image.
    QColor Pixel(int x, int y) { return RenderView(m_fixture.m_view).pixelColor(x, y); }

    CViewFixture m_fixture;
    std::shared_ptr<CRoom> m_room;
};

struct CPictureCase
{
    const char* name;
    ActorKind kind;
    int value;
    ActorState state;
    int slot;    // the picture slot the case draws
    int builtIn; // the built-in picture drawn when the slot is empty
    // The status mark: the good one (an answer), the bad one, or the hourglass of a command
    // not yet answered.
    enum Mark
    {
        kGood,
        kBad,
        kSending,
    } mark;
};

const CPictureCase kPictureCases[] = {
    {"SwitchOnConfirmed", ActorKind::Switch, 255, ActorState::Confirmed, 0, kSwitchOnSettled,
     CPictureCase::kGood},
    {"SwitchOffFailed", ActorKind::Switch, 0, ActorState::Failed, 1, kSwitchOffSettled, CPictureCase::kBad},
    {"SwitchOnSending", ActorKind::Switch, 255, ActorState::Sending, 2, kSwitchOnUnsettled,
     CPictureCase::kSending},
    {"SwitchOffSending", ActorKind::Switch, 0, ActorState::Sending, 3, kSwitchOffUnsettled,
     CPictureCase::kSending},
    {"SwitchOffInitial", ActorKind::Switch, 0, ActorState::Initial, 3, kSwitchOffUnsettled,
     CPictureCase::kBad},
    {"SwitchOnReachable", ActorKind::Switch, 255, ActorState::Reachable, 2, kSwitchOnUnsettled,
     CPictureCase::kGood},
    {"DimmerFullConfirmed", ActorKind::Dimmer, 16, ActorState::Confirmed, 0, kDimmerOnSettled,
     CPictureCase::kGood},
    {"DimmerLevelOneCountsAsOn", ActorKind::Dimmer, 1, ActorState::Failed, 0, kDimmerOnSettled,
     CPictureCase::kBad},
    {"DimmerOffConfirmed", ActorKind::Dimmer, 0, ActorState::Confirmed, 1, kDimmerOffSettled,
     CPictureCase::kGood},
    {"DimmerOnReachable", ActorKind::Dimmer, 5, ActorState::Reachable, 2, kDimmerOnUnsettled,
     CPictureCase::kGood},
    {"DimmerOffSending", ActorKind::Dimmer, 0, ActorState::Sending, 3, kDimmerOffUnsettled,
     CPictureCase::kSending},
    {"DimmerOffInitial", ActorKind::Dimmer, 0, ActorState::Initial, 3, kDimmerOffUnsettled,
     CPictureCase::kBad},
};

class PlanPictureChoice : public PlanPaint,
                          public ::testing::WithParamInterface<std::tuple<CPictureCase, bool>>
{
};

TEST_P(PlanPictureChoice, DrawsThePictureOfTheStateWithItsMarkAndTransparentKey)
{
    const auto& [c, userPictures] = GetParam();
    auto actor = m_fixture.m_model.AppendActor(*m_room, 60, 80);
    actor->m_kind = c.kind;
    actor->m_confirmedValue = c.value;
    actor->m_state = c.state;
    if (userPictures) {
        // Every slot holds a picture, so a wrong slot shows a wrong colour.
        for (int slot = 0; slot < kPictureSlots; ++slot)
            actor->m_picture[slot] = SolidPicture(QSize(32, 32), UserColour(slot), kUserKey);
    }
    const QImage image = RenderView(m_fixture.m_view);
    const QPoint at(actor->m_x, actor->m_y);

    const QColor expected = userPictures ? UserColour(c.slot) : BuiltInColour(c.builtIn);
    EXPECT_EQ(image.pixelColor(at + kSquareProbe), expected);
    if (c.mark == CPictureCase::kSending) {
        // Unlike the tick, it claims no answer: another shape in another colour.
        EXPECT_NE(image.pixelColor(at + kMarkProbe), kGoodMarkColour);
        EXPECT_EQ(image.pixelColor(at + QPoint(26, 23)), kSendingMarkColour);
        EXPECT_NE(image.pixelColor(at + QPoint(22, 26)), kSendingMarkColour)
            << "beside the hourglass's waist";
    } else {
        EXPECT_EQ(image.pixelColor(at + kMarkProbe),
                  c.mark == CPictureCase::kGood ? kGoodMarkColour : kBadMarkColour);
    }
    // The colour of pixel (0, 0) is transparent wherever it occurs.
    if (userPictures) {
        EXPECT_EQ(image.pixelColor(at), kBackground);
        EXPECT_EQ(image.pixelColor(at + kKeyProbe), expected);
    } else {
        EXPECT_EQ(image.pixelColor(at + kKeyProbe), kBackground);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PlanPictureChoice,
                         ::testing::Combine(::testing::ValuesIn(kPictureCases), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<CPictureCase, bool>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "UserPicture" : "BuiltIn");
                         });

TEST_F(PlanPaint, ALaterActorCoversAnEarlierOneAtTheSamePlace)
{
    auto first = m_fixture.m_model.AppendActor(*m_room, 40, 40);
    auto second = m_fixture.m_model.AppendActor(*m_room, 40, 40);
    // Slot 3 is the one a new actor draws, as it starts as a switch that is off and Initial. Other
    // tests here fill slot 3 for the same reason.
    first->m_picture[3] = SolidPicture(QSize(32, 32), UserColour(0), kUserKey);
    second->m_picture[3] = SolidPicture(QSize(32, 32), UserColour(1), kUserKey);
    EXPECT_EQ(Pixel(40 + 5, 40 + 5), UserColour(1));
}

TEST_F(PlanPaint, ASwitchHoldingNeitherOnNorOffShowsOnlyItsMark)
{
    auto actor = m_fixture.m_model.AppendActor(*m_room, 60, 80);
    // 7 is neither 0 nor 255. On a dimmer it would count as on, so slot 0 is filled to make that
    // mix-up visible. The mark depends on the state alone and still shows.
    actor->m_confirmedValue = 7;
    actor->m_state = ActorState::Confirmed;
    actor->m_picture[0] = SolidPicture(QSize(32, 32), UserColour(0), kUserKey);
    const QImage image = RenderView(m_fixture.m_view);
    EXPECT_EQ(image.pixelColor(QPoint(60, 80) + kSquareProbe), kBackground);
    EXPECT_EQ(image.pixelColor(QPoint(60, 80) + kMarkProbe), kGoodMarkColour);
}

TEST_F(PlanPaint, ALargePictureShowsOnlyItsTopLeftCorner)
{
    auto actor = m_fixture.m_model.AppendActor(*m_room, 50, 50);
    QImage big = SolidPicture(QSize(64, 64), UserColour(1), kUserKey);
    // Covers columns and rows 1 to 31 and leaves pixel (0, 0) as the key. The temporary painter
    // ends with the statement, before the image is handed on.
    QPainter(&big).fillRect(1, 1, 31, 31, UserColour(0));
    actor->m_picture[3] = big;
    const QImage image = RenderView(m_fixture.m_view);
    EXPECT_EQ(image.pixelColor(50 + 5, 50 + 5), UserColour(0));
    // Column 31 is the last one shown. Had the picture been shrunk to 32 pixels instead of
    // cropped, the first colour would end near column 15 and this probe would find the second.
    EXPECT_EQ(image.pixelColor(50 + 31, 50 + 20), UserColour(0));
    EXPECT_EQ(image.pixelColor(50 + 33, 50 + 20), kBackground);
    EXPECT_EQ(image.pixelColor(50 + 20, 50 + 33), kBackground);
}

TEST_F(PlanPaint, TheBackgroundFillsTheWholeClientAreaWhateverItsSize)
{
    const QImage image = RenderView(m_fixture.m_view);
    // The 3 by 2 picture is stretched over 240 by 320. (223, 0) is the last pixel of the top row
    // left of the marker, which starts at column 224.
    for (QPoint p : {QPoint(0, 0), QPoint(0, 319), QPoint(120, 160), QPoint(239, 319), QPoint(223, 0)})
        EXPECT_EQ(image.pixelColor(p), kBackground) << p.x() << "," << p.y();
}

TEST_F(PlanPaint, TheMarkerIsOpaqueInTheCornerAndCoversAnActorUnderIt)
{
    // The actor covers columns 210 to 241, past the right edge and under the marker. Of the
    // probes, (222, 12) is still the actor's, (230, 12) and (224, 15) are the marker's, and (223,
    // 4) is a transparent part of the actor's picture right beside it.
    m_fixture.m_model.AppendActor(*m_room, 240 - 30, 0);
    const QImage image = RenderView(m_fixture.m_view);
    EXPECT_EQ(image.pixelColor(240 - 18, 12), BuiltInColour(kSwitchOffUnsettled));
    EXPECT_EQ(image.pixelColor(240 - 10, 12), kMarkerColour);
    EXPECT_EQ(image.pixelColor(240 - 16, 15), kMarkerColour);
    EXPECT_EQ(image.pixelColor(240 - 17, 4), kBackground);
}

// A hand-made file with a name of a million characters once took seconds and half a gigabyte
// on the first paint, because the whole name was laid out for a label far wider than a screen.
TEST_F(PlanPaint, AnOverlongNameIsLabelledWithItsFirstFiveHundredTwelveCharacters)
{
    QString name;
    for (int i = 0; i < 200000; ++i)
        name.append(QChar(u'a' + i % 26));
    auto actor = m_fixture.m_model.AppendActor(*m_room, 100, 100);
    // The reference is painted first, from the same actor, so the two renderings differ in nothing
    // but the length of the name.
    actor->m_name = name.left(512);
    const QImage expected = RenderView(m_fixture.m_view);
    actor->m_name = name;
    EXPECT_EQ(RenderView(m_fixture.m_view), expected);
}

TEST_F(PlanPaint, AnEmptyNameDrawsNoLabel)
{
    m_fixture.m_model.AppendActor(*m_room, 100, 100);
    // (116, 133) is under the middle of the picture, where even a very narrow label box would
    // show.
    EXPECT_EQ(Pixel(100 + 16, 100 + 33), kBackground);
}

TEST(PlanPaintWithoutRooms, PaintsTheFillAndTheMarkerOnly)
{
    CViewFixture fixture;
    fixture.m_view.m_marker = SolidPicture(QSize(16, 16), kMarkerColour, kMarkerColour);
    const QImage image = RenderView(fixture.m_view);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const bool marker = x >= image.width() - 16 && y < 16;
            // Stops at the first wrong pixel; an expectation would report up to 76800 of them.
            ASSERT_EQ(image.pixelColor(x, y), marker ? kMarkerColour : QColor(Qt::white)) << x << "," << y;
        }
    }
}

TEST(BuiltInPictures, AreTheProgramsBitmapsInSlotOrder)
{
    const int expected[] = {
        IDB_SWITCH_ON,   IDB_SWITCH_OFF, IDB_SWITCH_ON_UNSETTLED, IDB_SWITCH_OFF_UNSETTLED,
        IDB_DIMMER_ON,   IDB_DIMMER_OFF, IDB_DIMMER_ON_UNSETTLED, IDB_DIMMER_OFF_UNSETTLED,
        IDB_STATUS_GOOD, IDB_STATUS_BAD};
    for (int i = 0; i < kDefaultPictureCount; ++i)
        EXPECT_EQ(BuiltInPicture(i), LoadResourceBitmap(expected[i])) << i;
    EXPECT_EQ(ActorPictureSize(), QSize(32, 32));
    EXPECT_EQ(StatusMarkSize(), QSize(32, 32));
}

TEST(PlanPaintFirstPaint, LoadsTheMarker)
{
    CViewFixture fixture;
    auto room = std::make_shared<CRoom>();
    fixture.m_model.AppendRoom(room);
    RenderView(fixture.m_view);
    EXPECT_FALSE(fixture.m_view.m_marker.isNull());
}

TEST_F(PlanPaint, APictureDecodedAgainIsDrawnAfresh)
{
    auto actor = m_fixture.m_model.AppendActor(*m_room, 20, 20);
    actor->m_picture[3] = SolidPicture(QSize(32, 32), UserColour(0), kUserKey);
    EXPECT_EQ(Pixel(25, 25), UserColour(0));
    // Same actor, slot and size as before, so a cached picture looked up by those alone would
    // bring back the old colour.
    actor->m_picture[3] = SolidPicture(QSize(32, 32), UserColour(1), kUserKey);
    EXPECT_EQ(Pixel(25, 25), UserColour(1));
}

TEST(PlanLabelText, AnAmpersandUnderlinesTheNextCharacterAndTwoDrawOne)
{
    CPictureCache cache;
    const QFont font;
    // Each label is copied so that it stays as drawn while the cache is asked for the next one.
    const QImage plain = cache.Label(QStringLiteral("AB"), font, Qt::white, 200, 15).copy();
    const QImage marked = cache.Label(QStringLiteral("A&B"), font, Qt::white, 200, 15).copy();
    const QImage doubled = cache.Label(QStringLiteral("A&&B"), font, Qt::white, 200, 15).copy();
    ASSERT_FALSE(plain.isNull());
    EXPECT_EQ(marked.width(), plain.width()) << "the ampersand itself is not drawn";
    EXPECT_NE(marked, plain) << "the B is underlined";
    EXPECT_GT(doubled.width(), plain.width()) << "two ampersands draw one";
}

} // namespace
