#include "res/CommandTable.h"
#include "app/FileCommands.h"
#include "app/MainFrame.h"
#include "app/PlanApp.h"
#include "app/ScreenCommands.h"
#include "dialogs/ConnectDlg.h"
#include "dialogs/ObjectPropertiesDlg.h"
#include "dialogs/PanelDlg.h"
#include "dialogs/PictureDlg.h"
#include "dialogs/PlanFrameDlg.h"
#include "dialogs/RoomPropertiesDlg.h"
#include "dialogs/WebRemoteDlg.h"
#include "model/Room.h"
#include "project/ProjectDocument.h"
#include "res/ResourceIds.h"
#include "tests/app/AppTestSupport.h"
#include "view/CommandSet.h"
#include "view/DesignerCommands.h"
#include "view/PlanView.h"

#include <QAction>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <functional>

namespace {

QList<QKeySequence> Keys(std::initializer_list<QKeyCombination> combinations)
{
    QList<QKeySequence> keys;
    for (QKeyCombination combination : combinations)
        keys << QKeySequence(combination);
    return keys;
}

TEST(CommandTable, NoTwoRowsShareANumberOrAKeySequence)
{
    EXPECT_EQ(CommandTableClashes(CommandTable()), QStringList());

    struct Case
    {
        const char* name;
        std::vector<CCommandRow> rows;
        QStringList clashes;
    };
    const Case cases[] = {
        {"one number on two commands",
         {{.id = ID_FETCH_ALL}, {.id = ID_FETCH_ALL}},
         {QStringLiteral("number 32890: rows 32890 and 32890")}},
        {"a command numbered inside a room list",
         {{.id = ID_COPY_FIRST, .roomCount = 20}, {.id = ID_COPY_FIRST + 3}},
         {QStringLiteral("number 32853: rows 32850 and 32853")}},
        {"two room lists overlapping",
         {{.id = ID_MOVE_FIRST, .roomCount = 21}, {.id = ID_COPY_FIRST, .roomCount = 20}},
         {QStringLiteral("number 32850: rows 32830 and 32850")}},
        {"one key sequence on two commands",
         {{.id = ID_FILE_SAVE, .shortcuts = Keys({Qt::CTRL | Qt::Key_S})},
          {.id = ID_FETCH_ALL, .shortcuts = Keys({Qt::CTRL | Qt::Key_A, Qt::CTRL | Qt::Key_S})}},
         {QStringLiteral("keys Ctrl+S: rows 32788 and 32890")}},
        {"the same keys with another modifier are apart",
         {{.id = ID_FILE_SAVE, .shortcuts = Keys({Qt::CTRL | Qt::Key_S})},
          {.id = ID_FILE_SAVE_AS, .shortcuts = Keys({Qt::CTRL | Qt::SHIFT | Qt::Key_S})}},
         {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommandTableClashes(c.rows), c.clashes) << c.name;
}

TEST(CommandTable, EveryMenuPlaceOfARowIsAMenuAndEveryRowHasItsText)
{
    for (const CCommandRow& row : CommandTable()) {
        if (row.place != CommandPlace::None) {
            EXPECT_NE(FindMenuRow(row.place), nullptr) << row.id;
        }
        // A menu item needs a text; only the room menu's list of rooms stands without one.
        const bool inlineRoomList = row.roomCount > 0 && row.place == CommandPlace::RoomMenu;
        EXPECT_EQ(*row.text == '\0', row.place == CommandPlace::None || inlineRoomList) << row.id;
    }
}

class CommandSetTest : public AppTest
{
};

TEST_F(CommandSetTest, ACommandTakesOneHandlerAndOnlyFromItsOwner)
{
    CCommandSet commands(Model(), Document().History());
    int ran = 0;
    EXPECT_FALSE(commands.Bind(CommandOwner::Designer, ID_FILE_SAVE, [&] { ++ran; })) << "not the owner";
    EXPECT_FALSE(commands.Bind(CommandOwner::Designer, ID_MOVE_FIRST, [&] { ++ran; })) << "a room list";
    EXPECT_FALSE(commands.Bind(CommandOwner::Frame, 57635, [&] { ++ran; })) << "no row";
    EXPECT_FALSE(commands.Dispatch(ID_FILE_SAVE)) << "nothing bound yet";
    EXPECT_TRUE(commands.Bind(CommandOwner::FileCommands, ID_FILE_SAVE, [&] { ++ran; }));
    EXPECT_FALSE(commands.Bind(CommandOwner::FileCommands, ID_FILE_SAVE, [&] { ran += 100; })) << "a second";

    EXPECT_TRUE(commands.Dispatch(ID_FILE_SAVE));
    commands.Action(ID_FILE_SAVE)->trigger();
    EXPECT_EQ(ran, 2);
    EXPECT_FALSE(commands.Dispatch(0));
}

TEST_F(CommandSetTest, AChoiceThatMayNotRunNowIsAnsweredAndIgnored)
{
    CCommandSet commands(Model(), Document().History());
    std::vector<int> rooms;
    int fetched = 0;
    ASSERT_TRUE(commands.BindRoomList(CommandOwner::Designer, ID_COPY_FIRST,
                                      [&](int room) { rooms.push_back(room); }));
    ASSERT_TRUE(commands.Bind(CommandOwner::EditMenu, ID_FETCH_ALL, [&] { ++fetched; }));

    // Outside edit mode, as its greyed item and dead keys would have it.
    EXPECT_TRUE(commands.Dispatch(ID_FETCH_ALL));
    EXPECT_TRUE(commands.Dispatch(ID_COPY_FIRST + 3));
    EXPECT_FALSE(commands.Action(ID_FETCH_ALL)->isEnabled());
    EXPECT_EQ(fetched, 0);
    EXPECT_TRUE(rooms.empty());

    Model().SetEditMode(true);
    commands.UpdateStates();
    EXPECT_TRUE(commands.Action(ID_FETCH_ALL)->isEnabled());
    commands.Dispatch(ID_FETCH_ALL);
    commands.Dispatch(ID_COPY_FIRST + 3);
    commands.Dispatch(ID_COPY_LAST);
    EXPECT_EQ(fetched, 1);
    EXPECT_EQ(rooms, (std::vector<int>{3, ID_COPY_LAST - ID_COPY_FIRST}));

    // A kiosk locks its column's rows whatever the mode.
    commands.SetKiosk(true);
    commands.Dispatch(ID_FETCH_ALL);
    EXPECT_FALSE(commands.Action(ID_FETCH_ALL)->isEnabled());
    EXPECT_EQ(fetched, 1);
}

// The whole program's window: every row of the table is bound, and each row's action, its
// keys and its number run that row's own handler, seen by what the handler alone does.
class CommandRowsTest : public AppTest
{
public:
    void SetUp() override
    {
        AppTest::SetUp();
        Fresh();
    }

    void TearDown() override
    {
        m_frame.reset();
        m_app.reset();
        m_rowPrompts.reset();
    }

    // The window as a start with the two-room project leaves it, on a fresh copy of the file.
    void Fresh()
    {
        TearDown();
        ClearSettings();
        FreshModel();
        m_rowPrompts.reset();
        m_rowPrompts = std::make_unique<CScriptedPrompts>();
        m_expectedDialogs = 0;
        ASSERT_TRUE(m_folder.isValid());
        m_path = m_folder.filePath(QStringLiteral("haus.qvx"));
        QFile::remove(m_path);
        ASSERT_TRUE(QFile::copy(TestDataPath(QStringLiteral("app/two-rooms.qvx")), m_path));
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
        m_app = std::make_unique<CPlanApp>(Model());
        m_frame = std::make_unique<CMainFrame>(Model(), m_app->Document(), m_app.get());
        m_frame->FileCommands().StartupLoad(m_path);
        m_frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame.get()));
    }

    CScriptedPrompts& Prompts() { return *m_rowPrompts; }
    CHouseModel& M() { return Model(); }
    CProjectDocument& Doc() { return m_app->Document(); }
    CDesignerCommands& Designer() { return m_frame->View().Designer(); }
    void EditMode()
    {
        if (!M().IsEditMode())
            m_frame->OnEditMode();
    }
    void SelectFirstActor() { Designer().Select(M().Room(0).Actors().at(0)); }
    // The next dialog is recorded by its kind and answered with result.
    template <typename Dialog> void ExpectDialog(int result = QDialog::Rejected)
    {
        Prompts().dialogScripts.push_back([this, result](QDialog& dialog) {
            if (dynamic_cast<Dialog*>(&dialog))
                ++m_expectedDialogs;
            return result;
        });
    }

    std::unique_ptr<CScriptedPrompts> m_rowPrompts;
    QTemporaryDir m_folder;
    QString m_path;
    std::unique_ptr<CPlanApp> m_app;
    std::unique_ptr<CMainFrame> m_frame;
    int m_expectedDialogs = 0;
};

struct CRowCase
{
    int id;
    // Brings the window where the command may run and its handler shows.
    std::function<void(CommandRowsTest&)> arrange;
    // True when the row's own handler ran.
    std::function<bool(CommandRowsTest&)> ran;
};

void PrintTo(const CRowCase& c, std::ostream* os)
{
    *os << "command " << c.id;
}

const CRowCase kRowCases[] = {
    {ID_FILE_NEW, [](CommandRowsTest&) {}, [](CommandRowsTest& t) { return t.M().RoomCount() == 0; }},
    {ID_FILE_OPEN, [](CommandRowsTest&) {}, [](CommandRowsTest& t) { return t.Prompts().openCalls == 1; }},
    {ID_FILE_SAVE, [](CommandRowsTest& t) { t.Designer().AddRoom(); },
     [](CommandRowsTest& t) { return !t.Doc().IsModified() && t.Prompts().saveCalls == 0; }},
    {ID_FILE_SAVE_AS, [](CommandRowsTest&) {}, [](CommandRowsTest& t) { return t.Prompts().saveCalls == 1; }},
    {ID_FILE_EXIT, [](CommandRowsTest&) {}, [](CommandRowsTest& t) { return !t.m_frame->isVisible(); }},
    {ID_EDIT_MODE, [](CommandRowsTest&) {}, [](CommandRowsTest& t) { return t.M().IsEditMode(); }},
    {ID_EDIT_UNDO,
     [](CommandRowsTest& t) {
         t.EditMode();
         t.Designer().AddRoom();
     },
     [](CommandRowsTest& t) { return t.M().RoomCount() == 2; }},
    {ID_EDIT_REDO,
     [](CommandRowsTest& t) {
         t.EditMode();
         t.Designer().AddRoom();
         t.Doc().History().undo();
     },
     [](CommandRowsTest& t) { return t.M().RoomCount() == 3; }},
    {ID_FETCH_ALL,
     [](CommandRowsTest& t) {
         t.EditMode();
         t.M().Room(1).Actors().at(0)->m_x = -200;
     },
     [](CommandRowsTest& t) { return t.M().Room(1).Actors().at(0)->m_x == 0; }},
    {ID_APP_ABOUT, [](CommandRowsTest&) {},
     [](CommandRowsTest& t) { return t.Prompts().dialogTitles == QStringList{"Info über QuorvelMobile"}; }},
    {ID_SETTINGS, [](CommandRowsTest&) {},
     [](CommandRowsTest& t) { return t.Prompts().dialogTitles == QStringList{"Einstellungen"}; }},
    {ID_CONNECT, [](CommandRowsTest& t) { t.ExpectDialog<CConnectDlg>(); },
     [](CommandRowsTest& t) { return t.m_expectedDialogs == 1; }},
    {ID_PANEL, [](CommandRowsTest& t) { t.ExpectDialog<CPanelDlg>(); },
     [](CommandRowsTest& t) { return t.m_expectedDialogs == 1; }},
    {ID_WEB_REMOTE, [](CommandRowsTest& t) { t.ExpectDialog<CWebRemoteDlg>(); },
     [](CommandRowsTest& t) { return t.m_expectedDialogs == 1; }},
    {ID_FIT_PLAN, [](CommandRowsTest&) {},
     [](CommandRowsTest& t) { return !t.m_frame->View().IsFitToWindow(); }},
    {ID_PLAN_FRAME,
     [](CommandRowsTest& t) {
         t.EditMode();
         t.ExpectDialog<CPlanFrameDlg>();
     },
     [](CommandRowsTest& t) { return t.m_expectedDialogs == 1; }},
    {ID_FULL_SCREEN, [](CommandRowsTest&) {}, [](CommandRowsTest& t) { return t.m_frame->isFullScreen(); }},
    {ID_KIOSK_QUIT, [](CommandRowsTest& t) { t.m_frame->SetKiosk(true); },
     [](CommandRowsTest& t) { return !t.m_frame->isVisible(); }},
    // Help answers with nothing at all.
    {ID_HELP, [](CommandRowsTest&) {},
     [](CommandRowsTest& t) { return t.Prompts().dialogTitles.isEmpty() && t.Prompts().messages.isEmpty(); }},
    {ID_OBJ_PROPERTIES,
     [](CommandRowsTest& t) {
         t.EditMode();
         t.SelectFirstActor();
         t.ExpectDialog<CObjectPropertiesDlg>();
     },
     [](CommandRowsTest& t) { return t.m_expectedDialogs == 1; }},
    {ID_OBJ_PICTURES,
     [](CommandRowsTest& t) {
         t.EditMode();
         t.SelectFirstActor();
         t.ExpectDialog<CPictureDlg>();
     },
     [](CommandRowsTest& t) { return t.m_expectedDialogs == 1; }},
    {ID_MOVE_FIRST + 1,
     [](CommandRowsTest& t) {
         t.EditMode();
         t.SelectFirstActor();
     },
     [](CommandRowsTest& t) {
         return t.M().Room(0).Actors().size() == 1 && t.M().Room(1).Actors().size() == 2;
     }},
    {ID_COPY_FIRST + 1,
     [](CommandRowsTest& t) {
         t.EditMode();
         t.SelectFirstActor();
     },
     [](CommandRowsTest& t) {
         return t.M().Room(0).Actors().size() == 2 && t.M().Room(1).Actors().size() == 2;
     }},
    {ID_OBJ_DELETE,
     [](CommandRowsTest& t) {
         t.EditMode();
         t.SelectFirstActor();
     },
     [](CommandRowsTest& t) { return t.M().Room(0).Actors().size() == 1; }},
    {ID_INSERT_SWITCH,
     [](CommandRowsTest& t) {
         t.EditMode();
         t.ExpectDialog<CObjectPropertiesDlg>(QDialog::Accepted);
     },
     [](CommandRowsTest& t) { return t.M().Room(0).Actors().back()->m_kind == ActorKind::Switch; }},
    {ID_INSERT_DIMMER,
     [](CommandRowsTest& t) {
         t.EditMode();
         t.ExpectDialog<CObjectPropertiesDlg>(QDialog::Accepted);
     },
     [](CommandRowsTest& t) {
         return t.M().Room(0).Actors().size() == 3 &&
                t.M().Room(0).Actors().back()->m_kind == ActorKind::Dimmer;
     }},
    {ID_ROOM_PROPERTIES,
     [](CommandRowsTest& t) {
         t.EditMode();
         t.ExpectDialog<CRoomPropertiesDlg>();
     },
     [](CommandRowsTest& t) { return t.m_expectedDialogs == 1; }},
    {ID_VIEW_FIRST + 1, [](CommandRowsTest&) {}, [](CommandRowsTest& t) { return t.M().m_currentRoom == 1; }},
    {ID_ROOM_MENU_KEY, [](CommandRowsTest& t) { t.Prompts().menuAnswers.push_back(ID_VIEW_FIRST + 1); },
     [](CommandRowsTest& t) { return t.M().m_currentRoom == 1; }},
    {ID_SELECT_NEXT, [](CommandRowsTest& t) { t.EditMode(); },
     [](CommandRowsTest& t) { return t.Designer().SelectedActor() == t.M().Room(0).Actors().at(0); }},
    {ID_SELECT_PREVIOUS, [](CommandRowsTest& t) { t.EditMode(); },
     [](CommandRowsTest& t) { return t.Designer().SelectedActor() == t.M().Room(0).Actors().back(); }},
    {ID_CONTEXT_MENU_KEY,
     [](CommandRowsTest& t) {
         t.EditMode();
         t.SelectFirstActor();
     },
     [](CommandRowsTest& t) { return t.Prompts().menuCalls == 1; }},
    {ID_PROPERTIES_KEY,
     [](CommandRowsTest& t) {
         t.EditMode();
         t.SelectFirstActor();
         t.ExpectDialog<CObjectPropertiesDlg>();
     },
     [](CommandRowsTest& t) { return t.m_expectedDialogs == 1; }},
    {ID_ADD_ROOM, [](CommandRowsTest& t) { t.EditMode(); },
     [](CommandRowsTest& t) { return t.M().RoomCount() == 3 && t.M().m_currentRoom == 2; }},
    {ID_DELETE_ROOM, [](CommandRowsTest& t) { t.EditMode(); },
     [](CommandRowsTest& t) { return t.M().RoomCount() == 1; }},
    {ID_SYNC_ROOM,
     [](CommandRowsTest& t) {
         const auto& actor = t.M().Room(0).Actors().at(0);
         t.M().m_actorStates.RecordCommand(KeyOf(*actor), kSwitchOn, 1000);
     },
     [](CommandRowsTest& t) { return t.M().Room(0).Actors().at(0)->m_state.load() == ActorState::Sending; }},
    {ID_SEND_ON, [](CommandRowsTest& t) { t.SelectFirstActor(); },
     [](CommandRowsTest& t) { return t.M().Room(0).Actors().at(0)->m_requestedValue.load() > 0; }},
    {ID_SEND_OFF, [](CommandRowsTest& t) { t.SelectFirstActor(); },
     [](CommandRowsTest& t) { return t.M().Room(0).Actors().at(0)->m_state.load() == ActorState::Sending; }},
    {ID_SEND_LEVEL,
     [](CommandRowsTest& t) {
         const auto& actor = t.M().Room(0).Actors().at(0);
         actor->m_kind = ActorKind::Dimmer;
         t.M().m_actorStates.RecordCommand(KeyOf(*actor), 5, 1000);
         t.SelectFirstActor();
     },
     [](CommandRowsTest& t) { return t.M().Room(0).Actors().at(0)->m_requestedValue.load() == 5; }},
};

TEST_F(CommandRowsTest, EveryRowIsBoundAndEachRunsItsOwnHandler)
{
    EXPECT_EQ(m_frame->Commands().Unbound(), std::vector<int>());
    // Every row has its case below, so a new row without one fails here.
    std::vector<int> covered;
    for (const CRowCase& c : kRowCases) {
        const CCommandRow* row = FindCommandRow(c.id);
        ASSERT_NE(row, nullptr) << c.id;
        covered.push_back(row->id);
    }
    for (const CCommandRow& row : CommandTable())
        EXPECT_NE(std::find(covered.begin(), covered.end(), row.id), covered.end())
            << "no case for " << row.id;
}

class CommandRowTest : public CommandRowsTest, public ::testing::WithParamInterface<CRowCase>
{
};

// Through the row's action (as its menu item triggers it), or for a room list through its
// number; the handler has not run before.
TEST_P(CommandRowTest, ItsActionRunsItsHandler)
{
    const CRowCase& c = GetParam();
    c.arrange(*this);
    ASSERT_FALSE(c.ran(*this) && c.id != ID_HELP) << "ran before the command";
    if (QAction* action = m_frame->CommandAction(c.id))
        action->trigger();
    else
        EXPECT_TRUE(m_frame->RunCommand(c.id));
    EXPECT_TRUE(c.ran(*this));
}

TEST_P(CommandRowTest, ItsKeysRunItsHandler)
{
    const CRowCase& c = GetParam();
    const CCommandRow* row = FindCommandRow(c.id);
    if (row->shortcuts.isEmpty())
        return;
    for (const QKeySequence& keys : row->shortcuts) {
        Fresh();
        c.arrange(*this);
        QTest::keySequence(m_frame.get(), keys);
        EXPECT_TRUE(c.ran(*this)) << keys.toString().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, CommandRowTest, ::testing::ValuesIn(kRowCases),
                         [](const auto& info) { return std::to_string(info.param.id); });

} // namespace
