// The designer's keys and the "Bearbeiten" menu, driven through the real main window.

#include "app/FileCommands.h"
#include "app/MainFrame.h"
#include "dialogs/ControlId.h"
#include "project/ProjectDocument.h"
#include "res/ResourceIds.h"
#include "tests/app/AppTestSupport.h"
#include "view/DesignerCommands.h"
#include "view/PlanView.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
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
        // The window is active again once a dialog before has closed, as it is on a desktop.
        if (QApplication::activeWindow() != m_frame.get()) {
            m_frame->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame.get()));
        }
        QTest::keyClick(&m_frame->View(), key, modifiers);
    }
    void Tap(QPoint point) { QTest::mouseClick(&m_frame->View(), Qt::LeftButton, {}, point); }
    QPoint Position() const { return QPoint(m_licht->m_x, m_licht->m_y); }
    QAction* Action(int id) const { return m_frame->CommandAction(id); }

    std::unique_ptr<CMainFrame> m_frame;
    // Sharing ownership keeps the actor alive after it is deleted from the room, so a test can
    // check that undo brings back the same object.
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
    // Ten steps of 10 would take y from 60 to -40; it reaches 0 after six and must stay there.
    for (int i = 0; i < 10; ++i)
        Key(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(Position(), QPoint(40, 0));
}

TEST_F(DesignerKeyboard, FileShortcutsReachTheirCommands)
{
    // Only one answer is queued, for the question Ctrl+N raises because the added room is an
    // unsaved change.
    m_prompts.messageAnswers.push_back(QMessageBox::Cancel);
    m_frame->OnEditMode();
    m_frame->View().Designer().AddRoom();
    Key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(m_prompts.messages, QStringList{QStringLiteral("Wollen Sie die Änderungen speichern")});
    EXPECT_EQ(Model().RoomCount(), 3) << "Abbrechen keeps the project";
    Key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(m_prompts.saveCalls, 1);
    // Undoing the added room leaves nothing to save, so opening and quitting below need no further
    // answer.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(m_frame->isWindowModified());
    Key(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(m_prompts.openCalls, 1);
    Key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(m_frame->isVisible());
}

// A dialog answered with a name typed into its name field, then OK.
CScriptedPrompts::DialogScript TypeName(const QString& name)
{
    return [name](QDialog& dialog) {
        auto* field = FindControl<QLineEdit>(dialog, IDC_OBJ_NAME);
        field->selectAll();
        QTest::keyClicks(field, name);
        FindControl<QPushButton>(dialog, IDOK)->click();
        return dialog.result();
    };
}

TEST_F(DesignerKeyboard, ARoomIsBuiltWithoutAPointerAndUndoingAllGivesBackTheLoadedFile)
{
    // A copy of its own, as the test saves it.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("haus.qvx"));
    ASSERT_TRUE(QFile::copy(TestDataPath(QStringLiteral("app/two-rooms.qvx")), path));
    m_frame.reset();
    Document().SetFileName(path);
    m_frame = std::make_unique<CMainFrame>(Model(), Document());
    m_frame->FileCommands().StartupLoad();
    m_frame->show();
    m_frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame.get()));
    QFile file(path);
    const auto saved = [&] {
        Document().WriteAllActors();
        return Document().Serialize();
    };
    const QByteArray original = saved();
    m_licht = Model().Room(0).Actors().at(0);
    CDesignerCommands& designer = m_frame->View().Designer();

    Action(ID_EDIT_MODE)->trigger();
    // Select: Tab goes in reading order, Ctrl+Right on and Ctrl+Left back.
    Key(Qt::Key_Tab);
    EXPECT_EQ(designer.SelectedActor(), m_licht);
    Key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(designer.SelectedActor(), Model().Room(0).Actors().at(1));
    Key(Qt::Key_Left, Qt::ControlModifier);
    ASSERT_EQ(designer.SelectedActor(), m_licht);
    // Move, then the properties.
    Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(Position(), QPoint(50, 60));
    m_prompts.dialogScripts.push_back(TypeName(QStringLiteral("Flurlicht")));
    Key(Qt::Key_Return);
    EXPECT_EQ(m_licht->m_name, QStringLiteral("Flurlicht"));

    // Insert at the cross: nothing selected, the arrows move it, the Menu key opens the
    // empty spot's menu there.
    Key(Qt::Key_Escape);
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    const QPoint cross = m_frame->View().InsertPoint();
    EXPECT_TRUE(m_frame->View().IsInsertCrossShown());
    m_prompts.menuAnswers.push_back(ID_INSERT_SWITCH);
    m_prompts.dialogScripts.push_back(TypeName(QStringLiteral("Neu")));
    Key(Qt::Key_Menu);
    // The empty spot's choice travels as a menu command does, through the event loop.
    QCoreApplication::processEvents();
    ASSERT_EQ(Model().Room(0).Actors().size(), 3u);
    const std::shared_ptr<CActor> inserted = Model().Room(0).Actors().back();
    EXPECT_EQ(inserted->m_name, QStringLiteral("Neu"));
    EXPECT_EQ(QPoint(inserted->m_x, inserted->m_y), cross);
    EXPECT_EQ(designer.SelectedActor(), inserted);
    // Its context menu by Shift+F10, then delete it.
    m_prompts.menuAnswers.push_back(ID_OBJ_DELETE);
    Key(Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(Model().Room(0).Actors().size(), 2u);

    // Add a room and delete it again from the room menu.
    m_prompts.menuAnswers.push_back(ID_ADD_ROOM);
    Key(Qt::Key_R, Qt::ControlModifier);
    ASSERT_EQ(Model().RoomCount(), 3);
    EXPECT_EQ(Model().m_currentRoom, 2);
    m_prompts.menuAnswers.push_back(ID_DELETE_ROOM);
    Key(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(Model().RoomCount(), 2);
    Key(Qt::Key_PageUp);
    Key(Qt::Key_PageUp);
    EXPECT_EQ(Model().m_currentRoom, 0);

    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(m_frame->isWindowModified());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    file.close();
    EXPECT_TRUE(written.contains("name=\"Flurlicht\""));
    EXPECT_TRUE(written.contains("<position x=\"50\" y=\"60\""));
    EXPECT_FALSE(written.contains("Neu"));

    while (Action(ID_EDIT_UNDO)->isEnabled())
        Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(saved(), original);
    EXPECT_TRUE(m_frame->isWindowModified()) << "undone past the save";
}

} // namespace
