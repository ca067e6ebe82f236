#include "tests/view/ViewTestSupport.h"

#include "project/ProjectDocument.h"
#include "res/ResourceIds.h"
#include "view/DesignerCommands.h"
#include "view/PictureCache.h"
#include "view/PlanLayer.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QColor kBackground(40, 70, 110);
const QColor kOtherBackground(110, 40, 70);
const QColor kMarkerColour(0, 255, 255);
const QColor kUserKey(255, 0, 255);

// A window twice the size of its frame, so every change is drawn scaled. "Licht" and "Spot"
// overlap, "Spot" above; the second room has an actor of its own.
class PlanLayer : public ::testing::Test
{
public:
    PlanLayer() : m_fixture(QSize(240, 320))
    {
        CHouseModel& model = m_fixture.m_model;
        model.m_planSize = QSize(120, 160);
        m_rooms = MakeRooms(model, {QStringLiteral("Wohnen"), QStringLiteral("Bad")});
        SetBackgroundPicture(*m_rooms[0], SolidPicture(QSize(3, 2), kBackground, kBackground));
        m_light = model.AppendActor(*m_rooms[0], 20, 30);
        m_light->m_name = QStringLiteral("Licht");
        m_spot = model.AppendActor(*m_rooms[0], 40, 40);
        m_spot->m_kind = ActorKind::Dimmer;
        m_spot->m_name = QStringLiteral("Spot");
        model.AppendActor(*m_rooms[1], 60, 60)->m_name = QStringLiteral("Wanne");
        m_fixture.m_view.m_marker = SolidPicture(QSize(16, 16), kMarkerColour, kMarkerColour);
    }

    CPlanView& View() { return m_fixture.m_view; }

    // What the window shows once every queued redraw and update has been handled: the pixels
    // of its backing store, not a fresh paint.
    QImage Shown()
    {
        // Handling one event can post the next, as a queued redraw asks for an update and the
        // update leads to a paint, so a single round might read the window too early.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        QPaintDevice* device = View().backingStore()->paintDevice();
        // Guards the cast below: some platforms back a window with something other than an image.
        // The null image makes the calling test stop at its assertion.
        if (device->devType() != QInternal::Image)
            return QImage();
        // The copy matters, because the store's buffer is painted over later and an earlier result
        // must keep its pixels.
        return static_cast<QImage*>(device)->copy(View().rect()).convertToFormat(QImage::Format_RGB32);
    }

    // The plan as a view made now would paint it.
    QImage Fresh()
    {
        CPlanView fresh(m_fixture.m_model, m_fixture.m_document);
        fresh.resize(View().size());
        fresh.SetFitToWindow(View().IsFitToWindow());
        fresh.m_marker = View().m_marker;
        fresh.Designer().Select(View().Designer().SelectedActor());
        return RenderView(fresh);
    }

    CViewFixture m_fixture;
    std::vector<std::shared_ptr<CRoom>> m_rooms;
    std::shared_ptr<CActor> m_light;
    std::shared_ptr<CActor> m_spot;
};

// The first pixel where two images differ, or an empty text.
std::string Difference(const QImage& shown, const QImage& fresh)
{
    if (shown.size() != fresh.size())
        return "sizes differ";
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.pixel(x, y) != fresh.pixel(x, y))
                return QStringLiteral("(%1, %2): shown %3, fresh %4")
                    .arg(x)
                    .arg(y)
                    .arg(shown.pixelColor(x, y).name(), fresh.pixelColor(x, y).name())
                    .toStdString();
        }
    }
    return {};
}

// In edit mode, drags the actor under (50, 70) to (150, 200).
void DragTheLight(CPlanView& view, CHouseModel& model)
{
    // At scale 2 the press hits "Licht" 5 plan units inside its corner at (20, 30), and the drag
    // covers 100 by 130 view pixels, which is 50 by 65 plan units. The flag is set before
    // EditModeChanged(), which tells the view about it.
    model.m_editMode = true;
    view.EditModeChanged();
    QTest::mousePress(&view, Qt::LeftButton, {}, {50, 70});
    QTest::mouseMove(&view, {150, 200});
    QTest::mouseRelease(&view, Qt::LeftButton, {}, {150, 200});
}

struct CChangeCase
{
    const char* name;
    // The cases are free lambdas and not members of the fixture, which is why PlanLayer keeps
    // everything public.
    std::function<void(PlanLayer&, CPlanView&, CHouseModel&)> change;
};

// Every way the plan's look changes, each reported as the program reports it: the worker's
// answers through the plan's queued redraw, input and designer commands through their own
// paths.
const CChangeCase kChangeCases[] = {
    {"AnAnswerTurnsASwitchOn",
     [](PlanLayer& t, CPlanView& view, CHouseModel&) {
         t.m_light->m_confirmedValue = kSwitchOn;
         t.m_light->m_state = ActorState::Confirmed;
         view.RequestRedraw();
     }},
    {"AnAnswerTurnsTheMarkBad",
     [](PlanLayer& t, CPlanView& view, CHouseModel&) {
         t.m_light->m_state = ActorState::Failed;
         view.RequestRedraw();
     }},
    {"TheActorBelowAnotherChanges",
     [](PlanLayer& t, CPlanView& view, CHouseModel&) {
         // Its place is recomposed with "Spot" drawn over it again.
         t.m_light->m_confirmedValue = kSwitchOn;
         t.m_light->m_state = ActorState::Reachable;
         view.RequestRedraw();
     }},
    {"TheActorAboveAnotherChanges",
     [](PlanLayer& t, CPlanView& view, CHouseModel&) {
         t.m_spot->m_confirmedValue = 7;
         t.m_spot->m_state = ActorState::Confirmed;
         view.RequestRedraw();
     }},
    {"APictureIsReplaced",
     [](PlanLayer& t, CPlanView& view, CHouseModel&) {
         // Fills every slot, so the new picture shows whichever slot the actor's state selects.
         for (int slot = 0; slot < kPictureSlots; ++slot)
             t.m_light->m_picture[slot] = SolidPicture(QSize(32, 32), QColor(10, 130, 10), kUserKey);
         view.RequestRedraw();
     }},
    {"ATapSendsASwitch",
     [](PlanLayer&, CPlanView& view, CHouseModel&) {
         QTest::mouseClick(&view, Qt::LeftButton, {}, {50, 70});
     }},
    {"ADragMovesAnActor", [](PlanLayer&, CPlanView& view, CHouseModel& model) { DragTheLight(view, model); }},
    {"ADragIsUndone",
     [](PlanLayer& t, CPlanView& view, CHouseModel& model) {
         DragTheLight(view, model);
         QCoreApplication::processEvents();
         t.m_fixture.m_document.History().undo();
     }},
    {"AnActorIsRenamed",
     [](PlanLayer& t, CPlanView& view, CHouseModel&) {
         t.m_spot->m_name = QStringLiteral("Stehlampe im Eck");
         view.ProjectChanged();
     }},
    {"AnActorIsAdded",
     [](PlanLayer& t, CPlanView& view, CHouseModel& model) {
         model.AppendActor(*t.m_rooms[0], 80, 100)->m_name = QStringLiteral("Neu");
         view.ProjectChanged();
     }},
    {"AnActorIsRemoved",
     [](PlanLayer& t, CPlanView& view, CHouseModel& model) {
         model.RemoveActor(*t.m_rooms[0], t.m_light);
         view.ProjectChanged();
     }},
    {"TheBackgroundIsDecodedAgain",
     [](PlanLayer& t, CPlanView& view, CHouseModel&) {
         SetBackgroundPicture(*t.m_rooms[0], SolidPicture(QSize(4, 4), kOtherBackground, kOtherBackground));
         view.update();
     }},
    {"TheRoomIsSwitched",
     [](PlanLayer&, CPlanView& view, CHouseModel& model) {
         model.m_currentRoom = 1;
         view.update();
     }},
    {"EditModeShowsTheSelection",
     [](PlanLayer& t, CPlanView& view, CHouseModel& model) {
         view.Designer().Select(t.m_spot);
         model.m_editMode = true;
         view.EditModeChanged();
     }},
    {"TheFrameChanges",
     [](PlanLayer&, CPlanView& view, CHouseModel& model) {
         model.m_planSize = QSize(200, 100);
         view.ProjectChanged();
     }},
    {"FittingIsTurnedOff", [](PlanLayer&, CPlanView& view, CHouseModel&) { view.SetFitToWindow(false); }},
    {"TheWindowIsResized", [](PlanLayer&, CPlanView& view, CHouseModel&) { view.resize(300, 260); }},
};

// GoogleTest finds this by argument type and prints the case's name in messages, where it would
// otherwise dump the bytes of the struct.
void PrintTo(const CChangeCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlanLayerChange : public PlanLayer, public ::testing::WithParamInterface<CChangeCase>
{
};

// The first comparison proves that both ways of painting agree before the change, so a later
// difference comes from the change. The inequality catches a case that alters nothing visible and
// would pass without testing anything. The window has to be shown, since the pixels come from its
// backing store.
TEST_P(PlanLayerChange, TheWindowShowsWhatAFreshPaintDraws)
{
    CFakePrompts prompts;
    View().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&View()));
    const QImage before = Shown();
    ASSERT_FALSE(before.isNull()) << "the backing store is not an image";
    ASSERT_EQ(Difference(before, Fresh()), "");

    GetParam().change(*this, View(), m_fixture.m_model);

    const QImage after = Shown();
    EXPECT_NE(after, before) << "the change shows nothing";
    EXPECT_EQ(Difference(after, Fresh()), "");
}

INSTANTIATE_TEST_SUITE_P(Changes, PlanLayerChange, ::testing::ValuesIn(kChangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Steps of a window's edge being dragged may show the last composition stretched; once they
// pause, the window shows the plan composed at its new size, as a fresh paint draws it.
TEST_F(PlanLayer, AWindowResizedStepByStepEndsComposedAtItsNewSize)
{
    CFakePrompts prompts;
    View().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&View()));
    Shown();
    for (const QSize size : {QSize(250, 330), QSize(270, 350), QSize(300, 380)}) {
        View().resize(size);
        Shown();
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return Difference(Shown(), Fresh()).empty(); }, 3000))
        << Difference(Shown(), Fresh());
}

TEST_F(PlanLayer, AnAnswerRecomposesOnlyTheActorsPlace)
{
    // The first call composes the whole plan, so its region is of no interest; the next one
    // reports just what differs from that.
    View().SyncPlanLayer();
    m_light->m_state = ActorState::Failed;
    const QRegion changed = View().SyncPlanLayer();
    // The stand-in picture's square and status dot, at scale 2.
    const QPoint position = View().Transform().ToView(QPoint(20, 30));
    // Plan point (20, 30) is at (40, 60) in the view, and the probes, given in picture pixels, are
    // doubled with it.
    EXPECT_TRUE(changed.contains(position + 2 * kSquareProbe));
    EXPECT_TRUE(changed.contains(position + 2 * kMarkProbe));
    // A quarter of 240 by 320 is 19200 pixels. The doubled picture takes 64 by 64, or 4096, which
    // leaves room for the label but not for a full repaint.
    EXPECT_LT(changed.boundingRect().width() * changed.boundingRect().height(),
              View().width() * View().height() / 4);
    EXPECT_TRUE(View().SyncPlanLayer().isEmpty()) << "nothing changed since";
}

// On a screen of more device pixels than view pixels the clip of a recomposed place is not a
// whole number of device pixels at every ratio.
class PlanLayerRatio : public PlanLayer, public ::testing::WithParamInterface<qreal>
{
};

TEST_P(PlanLayerRatio, AnUpdateOfOneActorGivesThePixelsOfAWholeComposition)
{
    CPlanLayer::CScene scene;
    scene.room = m_rooms[0].get();
    scene.size = QSize(240, 320);
    scene.transform = CPlanTransform(QRect(QPoint(0, 0), scene.size), m_fixture.m_model.m_planSize, true);
    scene.pixelRatio = GetParam();
    scene.font = View().font();
    scene.planSize = m_fixture.m_model.m_planSize;
    const QImage background = PrepareBackground(m_rooms[0]->GetBackgroundPath(), BackgroundTarget(scene));
    CPictureCache cache;
    CPlanLayer kept;
    kept.Update(scene, background, cache);
    m_light->m_confirmedValue = kSwitchOn;
    m_light->m_state = ActorState::Confirmed;
    m_spot->m_state = ActorState::Failed;
    ASSERT_FALSE(kept.Update(scene, background, cache).isEmpty());

    CPictureCache freshCache;
    CPlanLayer fresh;
    fresh.Update(scene, background, freshCache);
    EXPECT_EQ(Difference(kept.Image(), fresh.Image()), "");
}

// Test names may not hold a dot, so ratio 1.5 becomes "Ratio15".
INSTANTIATE_TEST_SUITE_P(Ratios, PlanLayerRatio, ::testing::Values(1.0, 1.5, 2.0),
                         [](const auto& info) { return "Ratio" + std::to_string(int(info.param * 10)); });

} // namespace
