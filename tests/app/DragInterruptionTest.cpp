// Drags that something interrupts, on the real main window: whatever comes in the middle of a
// drag, the drag ends exactly once, as one undoable move or cancelled back, before anything
// else happens, so the title's mark and the history always agree with the file.

#include "app/FileCommands.h"
#include "app/MainFrame.h"
#include "project/ProjectDocument.h"
#include "res/ResourceIds.h"
#include "tests/app/AppTestSupport.h"
#include "view/DesignerCommands.h"
#include "view/PlanView.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QTest>
#include <QUndoStack>
#include <QWindow>

#include <functional>

namespace {

constexpr QPoint kGrab(45, 65);        // on "Licht" at (40, 60)
constexpr QPoint kDragBy(40, 30);      // where the drag has taken it when the interruption comes
constexpr QPoint kAfterwards(-20, 50); // moves the pointer makes after it, button still down

class DragInterruption : public AppTest
{
public:
    using AppTest::m_prompts;

protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Document().SetFileName(TestDataPath(QStringLiteral("app/two-rooms.qvx")));
        m_frame = std::make_unique<CMainFrame>(Model(), Document());
        m_frame->FileCommands().StartupLoad();
        m_frame->show();
        m_frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame.get()));
        m_frame->OnEditMode();
        m_original = Saved();
        m_licht = Model().Room(0).Actors().at(0);
    }
    void TearDown() override { m_frame.reset(); }

public:
    CPlanView& View() { return m_frame->View(); }

protected:
    QUndoStack& History() { return Document().History(); }
    QByteArray Saved()
    {
        Document().WriteAllActors();
        return Document().Serialize();
    }
    QPoint Position() const { return QPoint(m_licht->m_x, m_licht->m_y); }

public:
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&View(), key, modifiers);
    }

protected:
    void StartDrag()
    {
        QTest::mousePress(&View(), Qt::LeftButton, {}, kGrab);
        QTest::mouseMove(&View(), kGrab + kDragBy);
        ASSERT_TRUE(View().IsDragging());
        ASSERT_EQ(Position(), QPoint(40, 60) + kDragBy);
    }
    void FinishGesture()
    {
        QTest::mouseMove(&View(), kGrab + kAfterwards);
        QTest::mouseRelease(&View(), Qt::LeftButton, {}, kGrab + kAfterwards);
        QCoreApplication::processEvents();
    }

    std::unique_ptr<CMainFrame> m_frame;
    std::shared_ptr<CActor> m_licht;
    QByteArray m_original;
};

struct CInterruption
{
    const char* name;
    std::function<void(DragInterruption&)> interrupt;
    // Where the actor is once the gesture is over, and what the history holds.
    QPoint position;
    int steps;
    bool onShownRoom;
};

class DragInterruptions : public DragInterruption, public ::testing::WithParamInterface<CInterruption>
{
};

const QPoint kMoved = QPoint(40, 60) + kDragBy;
const QPoint kLoaded(40, 60);

TEST_P(DragInterruptions, EndTheDragOnceAndLeaveNothingOutsideTheHistory)
{
    StartDrag();
    GetParam().interrupt(*this);
    EXPECT_FALSE(View().IsDragging()) << "the interruption ended the drag";
    FinishGesture();

    EXPECT_EQ(Position(), GetParam().position) << "the moves after the interruption move nothing";
    EXPECT_EQ(History().index(), GetParam().steps);
    const bool onRoom = Model().CurrentRoom() == Model().Rooms()[0].get();
    EXPECT_EQ(onRoom, GetParam().onShownRoom);
    // The title's mark says what the file says.
    EXPECT_EQ(m_frame->isWindowModified(), Saved() != m_original);
    EXPECT_EQ(m_frame->isWindowModified(), !History().isClean());

    while (History().canUndo())
        History().undo();
    EXPECT_EQ(Saved(), m_original);
    EXPECT_EQ(Position(), kLoaded);
    EXPECT_FALSE(m_frame->isWindowModified());
}

INSTANTIATE_TEST_SUITE_P(
    Interruptions, DragInterruptions,
    ::testing::Values(
        CInterruption{"RightButton",
                      [](DragInterruption& t) {
                          QTest::mousePress(&t.View(), Qt::RightButton, {}, kGrab + kDragBy);
                          QTest::mouseRelease(&t.View(), Qt::RightButton, {}, kGrab + kDragBy);
                      },
                      kMoved, 1, true},
        CInterruption{"ContextMenuKey",
                      [](DragInterruption& t) {
                          t.m_prompts.menuAnswers.push_back(0); // dismissed
                          t.Key(Qt::Key_Menu);
                      },
                      kMoved, 1, true},
        CInterruption{"ContextMenuChoice",
                      [](DragInterruption& t) {
                          t.m_prompts.menuAnswers.push_back(ID_OBJ_DELETE);
                          t.Key(Qt::Key_F10, Qt::ShiftModifier);
                      },
                      kMoved, 2, true},
        CInterruption{"Escape", [](DragInterruption& t) { t.Key(Qt::Key_Escape); }, kLoaded, 0, true},
        CInterruption{"RightArrow", [](DragInterruption& t) { t.Key(Qt::Key_Right); }, kMoved + QPoint(1, 0),
                      2, true},
        CInterruption{"CtrlZ", [](DragInterruption& t) { t.Key(Qt::Key_Z, Qt::ControlModifier); }, kLoaded, 0,
                      true},
        CInterruption{"Delete", [](DragInterruption& t) { t.Key(Qt::Key_Delete); }, kMoved, 2, true},
        CInterruption{"PageDown", [](DragInterruption& t) { t.Key(Qt::Key_PageDown); }, kMoved, 1, false},
        CInterruption{"RoomMenu",
                      [](DragInterruption& t) {
                          t.m_prompts.menuAnswers.push_back(ID_VIEW_FIRST + 1);
                          t.Key(Qt::Key_R, Qt::ControlModifier);
                      },
                      kMoved, 1, false},
        CInterruption{"RoomMenuCorner",
                      [](DragInterruption& t) {
                          // A second press, in the corner: it ends the drag and opens nothing.
                          t.m_prompts.menuAnswers.push_back(ID_VIEW_FIRST + 1);
                          const QPoint corner(t.View().width() - 1, 0);
                          QTest::mousePress(&t.View(), Qt::RightButton, {}, corner);
                          QTest::mouseRelease(&t.View(), Qt::RightButton, {}, corner);
                      },
                      kMoved, 1, true},
        CInterruption{"FocusLoss",
                      [](DragInterruption&) {
                          QWidget other;
                          other.show();
                          other.activateWindow();
                          ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
                      },
                      kMoved, 1, true},
        CInterruption{"LostGrab",
                      [](DragInterruption& t) {
                          // The button went up while another program held the pointer: the
                          // next move comes without it.
                          QWindow* window = t.View().window()->windowHandle();
                          const QPoint global = t.View().mapToGlobal(kGrab + kDragBy + QPoint(5, 5));
                          QMouseEvent move(QEvent::MouseMove, window->mapFromGlobal(global), global,
                                           Qt::NoButton, Qt::NoButton, Qt::NoModifier);
                          QApplication::sendEvent(window, &move);
                      },
                      kMoved, 1, true}),
    [](const ::testing::TestParamInfo<CInterruption>& info) { return std::string(info.param.name); });

} // namespace
