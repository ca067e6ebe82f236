// The designer's keys and the "Bearbeiten" menu, driven through the real main window.

#include "app/FileCommands.h"
#include "app/MainFrame.h"
#include "project/ProjectDocument.h"
#include "res/ResourceIds.h"
#include "tests/app/AppTestSupport.h"
#include "view/DesignerCommands.h"
#include "view/PlanView.h"

#include <QAction>
#include <QFile>
#include <QTest>
#include <QUndoStack>

namespace {

class DesignerKeyboard : public AppTest
{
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
        m_licht = Model().Room(0).Actors().at(0);
    }
    void TearDown() override
    {
        // Closing would ask about the changes; the test's frame just goes.
        m_frame.reset();
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&m_frame->View(), key, modifiers);
    }
    void Tap(QPoint point) { QTest::mouseClick(&m_frame->View(), Qt::LeftButton, {}, point); }
    QPoint Position() const { return QPoint(m_licht->m_x, m_licht->m_y); }
    QAction* Action(int id) const { return m_frame->CommandAction(id); }

    std::unique_ptr<CMainFrame> m_frame;
    std::shared_ptr<CActor> m_licht; // at (40, 60)
};

TEST_F(DesignerKeyboard, InRunModeTheDesignersKeysAndUndoDoNothing)
{
    m_frame->View().Designer().Select(m_licht);
    Key(Qt::Key_Right);
    Key(Qt::Key_Delete);
    EXPECT_EQ(Position(), QPoint(40, 60));
    EXPECT_EQ(Model().Room(0).Actors().size(), 2u);
    EXPECT_FALSE(Action(ID_EDIT_UNDO)->isEnabled());
    EXPECT_FALSE(Action(ID_EDIT_REDO)->isEnabled());
    EXPECT_FALSE(Action(ID_FETCH_ALL)->isEnabled());
}

TEST_F(DesignerKeyboard, ArrowKeysNudgeTheTappedActorAndCtrlZUndoesTheBurstInOneStep)
{
    m_frame->OnEditMode();
    Tap(QPoint(45, 65));
    ASSERT_EQ(m_frame->View().Designer().SelectedActor(), m_licht);
    EXPECT_FALSE(m_frame->isWindowModified());
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Position(), QPoint(42, 70));
    EXPECT_TRUE(m_frame->isWindowModified());
    EXPECT_TRUE(Action(ID_EDIT_UNDO)->isEnabled());
    EXPECT_EQ(Action(ID_EDIT_UNDO)->text(), QStringLiteral("Rückgängig: Verschieben"));
    EXPECT_EQ(Action(ID_EDIT_REDO)->text(), QStringLiteral("Wiederholen"));
    EXPECT_FALSE(Action(ID_EDIT_REDO)->isEnabled());

    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Position(), QPoint(40, 60));
    EXPECT_FALSE(m_frame->isWindowModified());
    EXPECT_EQ(Action(ID_EDIT_REDO)->text(), QStringLiteral("Wiederholen: Verschieben"));
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Position(), QPoint(42, 70));
    Key(Qt::Key_Z, Qt::ControlModifier);
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Position(), QPoint(42, 70));
}

TEST_F(DesignerKeyboard, DeleteRemovesTheSelectionUndoablyAndEscapeClearsIt)
{
    m_frame->OnEditMode();
    Tap(QPoint(45, 65));
    Key(Qt::Key_Escape);
    EXPECT_EQ(m_frame->View().Designer().SelectedActor(), nullptr);
    Key(Qt::Key_Delete);
    EXPECT_EQ(Model().Room(0).Actors().size(), 2u) << "nothing selected, nothing deleted";

    Tap(QPoint(45, 65));
    Key(Qt::Key_Delete);
    ASSERT_EQ(Model().Room(0).Actors().size(), 1u);
    EXPECT_EQ(Action(ID_EDIT_UNDO)->text(), QStringLiteral("Rückgängig: Löschen"));
    Key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(Model().Room(0).Actors().size(), 2u);
    EXPECT_EQ(Model().Room(0).Actors().at(0), m_licht);
}

TEST_F(DesignerKeyboard, NudgingStopsAtThePlansEdge)
{
    m_frame->OnEditMode();
    Tap(QPoint(45, 65));
    for (int i = 0; i < 10; ++i)
        Key(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(Position(), QPoint(40, 0));
}

TEST_F(DesignerKeyboard, FileShortcutsReachTheirCommands)
{
    m_prompts.messageAnswers.push_back(QMessageBox::Cancel);
    m_frame->OnEditMode();
    m_frame->View().Designer().AddRoom();
    Key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(m_prompts.messages, QStringList{QStringLiteral("Wollen Sie die Änderungen speichern")});
    EXPECT_EQ(Model().RoomCount(), 3) << "Abbrechen keeps the project";
    Key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(m_prompts.saveCalls, 1);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(m_frame->isWindowModified());
    Key(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(m_prompts.openCalls, 1);
    Key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(m_frame->isVisible());
}

} // namespace
