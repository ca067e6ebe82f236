// The designer's history: every change undone gives back the file byte for byte, and every
// change redone gives back the changed file.

#include "platform/TextConversion.h"
#include "project/ProjectDocument.h"
#include "tests/view/DesignerFixture.h"
#include "tests/view/ViewTestSupport.h"
#include "view/HitTest.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QUndoStack>

#include <random>

namespace {

// The example house as the demo opens it.
QByteArray ExampleHouse()
{
    // cleanPath folds the "../.." away, since this path also replaces the placeholder in the
    // project text below.
    const QString examples = QDir::cleanPath(TestDataPath("../../examples"));
    QFile file(examples + "/Beispielhaus.qvx.in");
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().replace("@EXAMPLES_DIR@", ToNarrow(examples));
}

class DesignerHistory : public DesignerTest
{
protected:
    QUndoStack& History() { return m_document.History(); }

    void UndoAll()
    {
        while (History().canUndo())
            History().undo();
    }
    void RedoAll()
    {
        while (History().canRedo())
            History().redo();
    }

    // A point on the actor, as a finger would press it.
    static QPoint On(const CActor& actor) { return QPoint(actor.m_x + 5, actor.m_y + 5); }

    void Drag(const CActor& actor, QPoint by)
    {
        // The start point is taken once, before the press, because the actor's coordinates may
        // change while it is dragged.
        const QPoint from = On(actor);
        auto send = [this](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
            QMouseEvent event(type, at, m_view->mapToGlobal(at), button, buttons, Qt::NoModifier);
            QApplication::sendEvent(m_view.get(), &event);
        };
        // Press and release name the button that changed, a move names none. The last argument
        // lists what is down after the event, so it is empty on release. This follows Qt's
        // convention for a real drag.
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, from + by, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, from + by, Qt::LeftButton, Qt::NoButton);
    }

    // A drag that something interrupts before its release: a second button, a key (Escape
    // cancels it, the others run after it ended), the plan losing the keyboard.
    void InterruptedDrag(const CActor& actor, QPoint by, int interruption)
    {
        // The keys' shortcuts need the plan's window active; a dialog before may have taken it.
        m_view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_view.get()));
        const QPoint from = On(actor);
        auto send = [this](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
            QMouseEvent event(type, at, m_view->mapToGlobal(at), button, buttons, Qt::NoModifier);
            QApplication::sendEvent(m_view.get(), &event);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, from + by, Qt::NoButton, Qt::LeftButton);
        switch (interruption) {
        case 0:
            send(QEvent::MouseButtonPress, from + by, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
            send(QEvent::MouseButtonRelease, from + by, Qt::RightButton, Qt::LeftButton);
            break;
        case 1:
            QTest::keyClick(m_view.get(), Qt::Key_Escape);
            break;
        case 2:
            QTest::keyClick(m_view.get(), Qt::Key_Delete);
            break;
        case 3:
            QTest::keyClick(m_view.get(), Qt::Key_PageDown);
            break;
        case 4:
            QTest::keyClick(m_view.get(), Qt::Key_Right);
            break;
        default: {
            QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
            QApplication::sendEvent(m_view.get(), &out);
            break;
        }
        }
        send(QEvent::MouseMove, from + by + by, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, from + by + by, Qt::LeftButton, Qt::NoButton);
    }

    void AnswerObjectDialog(const QString& name, int system, const QString& address)
    {
        // Captured by copy, since the strings built by the caller are temporaries. system is the
        // combo box index, so 0 means system 1.
        m_prompts.onDialog = [=](QDialog& dialog) {
            Control<QLineEdit>(dialog, IDC_OBJ_NAME)->setText(name);
            Control<QComboBox>(dialog, IDC_OBJ_SYSTEM)->setCurrentIndex(system);
            Control<QLineEdit>(dialog, IDC_OBJ_ADDRESS)->setText(address);
            Press(dialog, IDOK);
        };
    }

    // One designer operation of the kind given, through the code the user's input runs.
    void Operate(int kind, std::mt19937& random)
    {
        const auto pick = [&random](int count) {
            return int(std::uniform_int_distribution<int>(0, count - 1)(random));
        };
        CRoom* room = Model().CurrentRoom();
        const int rooms = Model().RoomCount();
        std::shared_ptr<CActor> actor;
        if (room && !room->Actors().empty())
            actor = room->Actors()[pick(int(room->Actors().size()))];
        const QString tag = QString::number(pick(1000));
        switch (kind) {
        case 0: // show another room, as the room menu does
            if (rooms > 0)
                Model().m_currentRoom = pick(rooms);
            break;
        case 1:
            if (actor)
                Drag(*actor, QPoint(pick(81) - 40, pick(81) - 40));
            break;
        case 2:
            if (actor) {
                m_view->Designer().Select(actor);
                m_view->Designer().MoveActorBy(actor, pick(3) - 1, pick(3) - 1, 1 + pick(2));
            }
            break;
        case 3:
            if (room) {
                AnswerObjectDialog(QStringLiteral("Neu ") + tag, pick(3), tag);
                Choose(QPoint(pick(200), 20 + pick(250)), pick(2) ? ID_INSERT_SWITCH : ID_INSERT_DIMMER);
            }
            break;
        case 4:
            if (actor)
                Choose(On(*actor), ID_OBJ_DELETE);
            break;
        case 5:
            if (actor && rooms > 1)
                Choose(On(*actor), ID_MOVE_FIRST + pick(rooms));
            break;
        case 6:
            if (actor && rooms > 0)
                Choose(On(*actor), ID_COPY_FIRST + pick(rooms));
            break;
        case 7:
            if (actor) {
                AnswerObjectDialog(QStringLiteral("Name ") + tag, pick(3), tag);
                Choose(On(*actor), ID_OBJ_PROPERTIES);
            }
            break;
        case 8:
            if (actor) {
                m_prompts.onDialog = [&](QDialog& dialog) {
                    auto* tree = Control<QTreeWidget>(dialog, IDC_PIC_TREE);
                    tree->setCurrentItem(tree->topLevelItem(pick(kPictureSlots)));
                    Control<QLineEdit>(dialog, IDC_PIC_PATH)
                        ->setText(QStringLiteral("/nirgends/") + tag + ".bmp");
                    Press(dialog, pick(4) ? IDOK : IDCANCEL);
                };
                Choose(On(*actor), ID_OBJ_PICTURES);
            }
            break;
        case 9:
            if (room) {
                m_prompts.onDialog = [&](QDialog& dialog) {
                    Control<QLineEdit>(dialog, IDC_ROOM_NAME)->setText(QStringLiteral("Raum ") + tag);
                    if (pick(2))
                        Control<QLineEdit>(dialog, IDC_ROOM_BACKGROUND)->setText(QString());
                    Press(dialog, IDOK);
                };
                // An empty spot: the corner opposite the room menu is kept free in the example.
                Choose(FreeSpot(*room), ID_ROOM_PROPERTIES);
            }
            break;
        case 10:
            if (rooms < kMaxRooms)
                m_view->Designer().AddRoom();
            break;
        case 11:
            if (rooms > 1)
                m_view->Designer().DeleteRoom();
            break;
        case 12:
            m_view->Designer().FetchAllIntoPlan();
            break;
        case 13:
            for (int steps = pick(4); steps > 0; --steps)
                History().undo();
            break;
        case 14:
            for (int steps = pick(3); steps > 0; --steps)
                History().redo();
            break;
        case 15:
            if (actor)
                InterruptedDrag(*actor, QPoint(pick(41) - 20, pick(41) - 20), pick(6));
            break;
        }
        QCoreApplication::processEvents();
    }

    // A point no actor of the room covers, so a hold there opens the empty-spot menu.
    static QPoint FreeSpot(const CRoom& room)
    {
        // The grid step of 7 is well under the 32 pixel box, so gaps between actors are found
        // unless they are very narrow. The scan goes row by row and returns the first free point.
        for (int y = 20; y < 320; y += 7) {
            for (int x = 0; x < 200; x += 7) {
                if (!HitTest(room, QPoint(x, y)))
                    return QPoint(x, y);
            }
        }
        return QPoint(0, 319);
    }
};

// WithParamInterface adds the parameter alone, as the fixture already derives from
// ::testing::Test; TestWithParam would bring in a second Test base.
class DesignerHistorySeeds : public DesignerHistory, public ::testing::WithParamInterface<unsigned>
{
};

TEST_P(DesignerHistorySeeds, UndoingTwoHundredOperationsGivesBackTheFileAndRedoingThemTheChangedOne)
{
    const QByteArray original = ExampleHouse();
    Load(original.constData());
    ASSERT_EQ(Saved(), original) << "the example house is in the saved layout";
    // Shown, so the designer's keys reach their commands.
    m_view->EditModeChanged();
    m_view->show();
    std::mt19937 random(GetParam());
    for (int i = 0; i < 200; ++i)
        Operate(std::uniform_int_distribution<int>(0, 15)(random), random);
    RedoAll();
    const QByteArray changed = Saved();
    ASSERT_TRUE(m_document.IsModified());
    ASSERT_NE(changed, original);

    UndoAll();
    EXPECT_EQ(Saved(), original);
    EXPECT_FALSE(m_document.IsModified());
    RedoAll();
    EXPECT_EQ(Saved(), changed);

    // What the redone file holds is what the model shows: a reload builds the same project.
    std::vector<std::pair<QString, size_t>> shown;
    for (const auto& room : Model().Rooms())
        shown.emplace_back(room->m_name, room->Actors().size());
    SaveAndReopen();
    std::vector<std::pair<QString, size_t>> reloaded;
    for (const auto& room : Model().Rooms())
        reloaded.emplace_back(room->m_name, room->Actors().size());
    EXPECT_EQ(reloaded, shown);
}

// Fixed seeds let a failing run be repeated. The distribution's results are up to the standard
// library, so the same seed can give another sequence on another platform.
INSTANTIATE_TEST_SUITE_P(Seeds, DesignerHistorySeeds, ::testing::Values(1u, 7u, 42u, 2026u, 31337u));

} // namespace

namespace {

// A room without a name attribute or a background element, and one with both: an undone
// rename or new background must leave neither an attribute nor an element behind.
const char kBareRooms[] = R"(<?xml version="0.1" standalone="no" ?>
<config>
    <raum>
        <!-- kept -->
        <schalter name="A">
            <position x="10" y="10" />
        </schalter>
    </raum>
    <raum name="Hof" extra="1">
        <picture name="hof.bmp" mode="x" />
        <schalter name="B">
            <position x="50" y="50" />
        </schalter>
        <dimmer name="C">
            <position x="90" y="50" />
        </dimmer>
    </raum>
    <raum name="Keller" />
</config>
)";

TEST_F(DesignerHistory, ARenameAndNewBackgroundUndoneLeaveNoAttributeOrElementBehind)
{
    Load(kBareRooms);
    const QByteArray before = Saved();
    for (int room : {0, 1}) {
        Model().m_currentRoom = room;
        m_prompts.onDialog = [](QDialog& dialog) {
            Control<QLineEdit>(dialog, IDC_ROOM_NAME)->setText(QStringLiteral("Neu"));
            Control<QLineEdit>(dialog, IDC_ROOM_BACKGROUND)->setText(QStringLiteral("neu.bmp"));
            Press(dialog, IDOK);
        };
        Choose(QPoint(200, 300), ID_ROOM_PROPERTIES);
    }
    const QByteArray changed = Saved();
    EXPECT_EQ(changed.count("name=\"Neu\""), 2);
    EXPECT_EQ(changed.count("neu.bmp"), 2);
    UndoAll();
    EXPECT_EQ(Saved(), before);
    EXPECT_EQ(Room(0).m_name, QString());
    EXPECT_EQ(Room(1).GetBackgroundPath(), QStringLiteral("hof.bmp"));
    RedoAll();
    EXPECT_EQ(Saved(), changed);
}

TEST_F(DesignerHistory, ADeletedRoomComesBackWithItsActorsAndBackgroundAtItsPlaceInTheFile)
{
    Load(kBareRooms);
    const QByteArray before = Saved();
    // Holding the room and its actors lets the test check identity after the undo: the same
    // objects must return, not new ones built from the file.
    const std::shared_ptr<CRoom> hof = Model().Rooms()[1];
    const std::vector<std::shared_ptr<CActor>> actors = hof->Actors();
    Model().m_currentRoom = 1;
    m_view->Designer().DeleteRoom();
    ASSERT_EQ(Model().RoomCount(), 2);
    EXPECT_EQ(Room(1).m_name, QStringLiteral("Keller")) << "the next room is shown in its place";
    // The index stays 1 while the room behind it moves up, so it now names Keller.
    EXPECT_EQ(Model().m_currentRoom, 1);
    EXPECT_TRUE(actors[0]->m_deleted.load()) << "nothing queued for its actors goes out";
    EXPECT_FALSE(Saved().contains("Hof"));
    EXPECT_EQ(History().undoText(), QStringLiteral("Raum löschen"));

    History().undo();
    ASSERT_EQ(Model().RoomCount(), 3);
    EXPECT_EQ(Model().Rooms()[1], hof);
    EXPECT_EQ(hof->Actors(), actors);
    EXPECT_FALSE(actors[0]->m_deleted.load());
    EXPECT_EQ(hof->GetBackgroundPath(), QStringLiteral("hof.bmp"));
    EXPECT_EQ(Model().m_currentRoom, 1);
    EXPECT_EQ(Saved(), before);
    // The actors write into their own elements again.
    actors[1]->m_x = 91;
    // Saved() writes the model's values into the elements. The new x can appear here only if the
    // actor is tied to the element that undo put back in the tree, and not to a detached one.
    EXPECT_TRUE(Saved().contains("<dimmer name=\"C\">\n            <position x=\"91\""));
}

TEST_F(DesignerHistory, DeletingTheLastRoomShowsTheOneBefore)
{
    Load(kBareRooms);
    Model().m_currentRoom = 2;
    m_view->Designer().DeleteRoom();
    // Index 2 was the last of three rooms, so no later one can take its place and the index falls
    // back to 1.
    EXPECT_EQ(Model().m_currentRoom, 1);
    History().undo();
    EXPECT_EQ(Model().m_currentRoom, 2);
}

TEST_F(DesignerHistory, FetchingBringsEveryActorOutsideThePlanJustInsideAsOneStep)
{
    Load(kBareRooms);
    // Placed outside directly in the model, without a history step, so the fetch is the first step
    // counted.
    Room(0).Actors()[0]->m_x = -40;
    Room(1).Actors()[1]->m_y = 400;
    const QByteArray before = Saved();
    m_view->Designer().FetchAllIntoPlan();
    EXPECT_EQ(Room(0).Actors()[0]->m_x, 0);
    // The lower limit is the view's height less the box: 320 - 32 = 288, so 400 comes back to 288.
    EXPECT_EQ(Room(1).Actors()[1]->m_y, 320 - 32);
    EXPECT_EQ(Room(1).Actors()[0]->m_x, 50) << "those inside stay";
    EXPECT_EQ(History().count(), 1);
    EXPECT_EQ(History().undoText(), QStringLiteral("Alle Objekte in den Plan holen"));
    History().undo();
    EXPECT_EQ(Saved(), before);
    EXPECT_EQ(Room(0).Actors()[0]->m_x, -40);

    History().redo();
    // A fetch that moves nothing must push no step, or an undo would seem to do nothing.
    const int steps = History().count();
    m_view->Designer().FetchAllIntoPlan();
    EXPECT_EQ(History().count(), steps) << "with everything inside there is nothing to do";
}

TEST_F(DesignerHistory, ArrowKeyMovesOfOneBurstAreOneStepAndStopAtTheEdge)
{
    Load(kBareRooms);
    const auto a = Room(0).Actors()[0];
    // The first call goes from 10 to 0 and the next two are held there. All three carry burst
    // number 5 and merge into one step.
    for (int i = 0; i < 3; ++i)
        m_view->Designer().MoveActorBy(a, -10, 0, 5);
    EXPECT_EQ(a->m_x, 0) << "10 - 3 x 10 stops at the left edge";
    EXPECT_EQ(History().count(), 1);
    EXPECT_EQ(History().undoText(), QStringLiteral("Verschieben"));
    m_view->Designer().MoveActorBy(a, 1, 0, 6);
    EXPECT_EQ(History().count(), 2) << "a new burst is a new step";
    // The first undo takes x from 1 to 0, the second from 0 straight to 10, as the whole burst is
    // one step.
    History().undo();
    History().undo();
    EXPECT_EQ(a->m_x, 10);
}

TEST_F(DesignerHistory, LoadingAnotherProjectEmptiesTheHistoryAndASaveMarksItClean)
{
    Load(kBareRooms);
    m_view->Designer().AddRoom();
    EXPECT_TRUE(m_document.IsModified());
    QTemporaryDir folder;
    ASSERT_TRUE(m_document.Save(folder.filePath("a.qvx")));
    // The save marks the current position in the stack as clean; stepping away from it counts as a
    // modification, and coming back to it does not.
    EXPECT_FALSE(m_document.IsModified());
    History().undo();
    EXPECT_TRUE(m_document.IsModified()) << "undone past the save is a change again";
    History().redo();
    EXPECT_FALSE(m_document.IsModified());
    Load(kTwoRoomProject);
    EXPECT_EQ(History().count(), 0);
    EXPECT_FALSE(m_document.IsModified());
}

} // namespace

namespace {

TEST_F(DesignerHistory, TheSelectedActorIsFramedInEditModeOnly)
{
    Load(kBareRooms);
    const auto a = Room(0).Actors()[0]; // at (10, 10)
    const QColor frame(0, 0, 255);
    m_view->Designer().Select(a);
    EXPECT_EQ(RenderView(*m_view).pixelColor(9, 9), frame);
    EXPECT_EQ(RenderView(*m_view).pixelColor(9, 11), frame) << "one pixel outside the 32 x 32 box";
    Model().SetEditMode(false);
    EXPECT_NE(RenderView(*m_view).pixelColor(9, 9), frame);
    Model().SetEditMode(true);
    m_view->Designer().Select(nullptr);
    EXPECT_NE(RenderView(*m_view).pixelColor(9, 9), frame);
}

} // namespace
