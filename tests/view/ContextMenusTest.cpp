#include "tests/view/DesignerFixture.h"

#include <QSignalSpy>

namespace {

using Items = std::vector<CShownMenuItem>;

// A separator becomes "-", so one list comparison checks its position as well.
QStringList Texts(const Items& items)
{
    QStringList texts;
    for (const CShownMenuItem& item : items)
        texts << (item.separator ? QStringLiteral("-") : item.text);
    return texts;
}

std::vector<int> Commands(const Items& items)
{
    std::vector<int> commands;
    for (const CShownMenuItem& item : items)
        commands.push_back(item.command);
    return commands;
}

class ContextMenus : public DesignerTest
{
};

} // namespace

TEST_F(ContextMenus, WithOneRoomTheActorMenuHasThreeItems)
{
    Load(kOneRoomProject);
    Hold(QPoint(110, 110));
    ASSERT_EQ(m_prompts.shownMenus.size(), 1u);
    const Items& menu = m_prompts.shownMenus[0];
    EXPECT_EQ(Texts(menu), QStringList({"Eigenschaften", "Ansicht", "löschen"}));
    EXPECT_EQ(Commands(menu), std::vector<int>({ID_OBJ_PROPERTIES, ID_OBJ_PICTURES, ID_OBJ_DELETE}));
    EXPECT_EQ(m_view->Designer().SelectedActor(), Room(0).Actors()[0]);
    EXPECT_EQ(m_prompts.menuPositions[0], m_view->mapToGlobal(QPoint(110, 110)));
}

TEST_F(ContextMenus, WithTwoRoomsMoveListsTheOtherRoomsAndCopyListsThemAll)
{
    Load(kTwoRoomProject);
    m_document.AddRoom(); // "Unbekannt2", now current
    // AddRoom left the new room current, so the middle room is made current before the hold.
    Model().m_currentRoom = 1;
    Model().AppendActor(Room(1), 20, 20);
    Hold(QPoint(20, 20));
    ASSERT_EQ(m_prompts.shownMenus.size(), 1u);
    const Items& menu = m_prompts.shownMenus[0];
    ASSERT_EQ(Texts(menu), QStringList({"Eigenschaften", "Ansicht", "verschieben", "kopieren", "löschen"}));
    EXPECT_EQ(Texts(menu[2].popup), QStringList({"Wohnen", "Unbekannt2"}));
    // Numbers follow the room index, not the row: leaving out current room 1 makes the second row
    // ID_MOVE_FIRST + 2.
    EXPECT_EQ(Commands(menu[2].popup), std::vector<int>({ID_MOVE_FIRST + 0, ID_MOVE_FIRST + 2}));
    EXPECT_EQ(Texts(menu[3].popup), QStringList({"Wohnen", "Bad", "Unbekannt2"}));
    EXPECT_EQ(Commands(menu[3].popup),
              std::vector<int>({ID_COPY_FIRST + 0, ID_COPY_FIRST + 1, ID_COPY_FIRST + 2}));
}

TEST_F(ContextMenus, TheSecondOfTwoRoomsMovesOnlyToTheFirst)
{
    Load(kTwoRoomProject);
    Model().m_currentRoom = 1;
    Model().AppendActor(Room(1), 20, 20);
    Hold(QPoint(20, 20));
    // at() throws and fails the test if no menu opened, where indexing would be undefined.
    const Items& menu = m_prompts.shownMenus.at(0);
    EXPECT_EQ(Commands(menu[2].popup), std::vector<int>({ID_MOVE_FIRST}));
    EXPECT_EQ(Commands(menu[3].popup), std::vector<int>({ID_COPY_FIRST, ID_COPY_FIRST + 1}));
}

// A project file may hold more than twenty rooms, but only twenty have command numbers: the
// move command of room 20 would be the copy command of room 0, and copying to room 23 would
// insert a switch. Rooms past the twentieth are therefore not offered.
TEST_F(ContextMenus, RoomsBeyondTheTwentiethAreNotOffered)
{
    Load(kTwoRoomProject);
    while (Model().RoomCount() < 24)
        m_document.AddRoom();
    Model().m_currentRoom = 0;
    Hold(QPoint(110, 110));
    const Items& menu = m_prompts.shownMenus.at(0);
    // Of rooms 0 to 23 the first twenty count: move drops current room 0 and offers 1 to 19, copy
    // offers 0 to 19.
    EXPECT_EQ(menu[2].popup.size(), 19u);
    EXPECT_EQ(menu[3].popup.size(), 20u);
    EXPECT_EQ(menu[3].popup.back().command, ID_COPY_LAST);
}

TEST_F(ContextMenus, TheEmptySpotMenuStoresThePressPointAndPostsItsChoice)
{
    Load(kTwoRoomProject);
    QSignalSpy posted(m_view.get(), &CPlanView::commandPosted);
    m_view->Designer().Select(Room(0).Actors()[0]);
    Choose(QPoint(10, 200), ID_INSERT_DIMMER);

    ASSERT_EQ(m_prompts.shownMenus.size(), 1u);
    const Items& menu = m_prompts.shownMenus[0];
    EXPECT_EQ(Texts(menu), QStringList({"Objekt einfügen", "-", "Eigenschaften"}));
    EXPECT_EQ(menu[2].command, ID_ROOM_PROPERTIES);
    EXPECT_EQ(Texts(menu[0].popup), QStringList({"Schalter", "Dimmer"}));
    EXPECT_EQ(Commands(menu[0].popup), std::vector<int>({ID_INSERT_SWITCH, ID_INSERT_DIMMER}));
    EXPECT_EQ(m_view->Designer().m_pressPoint, QPoint(10, 200));
    EXPECT_EQ(m_view->Designer().SelectedActor(), nullptr);

    // The choice goes out to the frame; the view acts only when the frame routes it back.
    ASSERT_EQ(posted.count(), 1);
    EXPECT_EQ(posted.at(0).at(0).toInt(), ID_INSERT_DIMMER);
    EXPECT_EQ(m_prompts.dialogsRun, 0);
}

TEST_F(ContextMenus, AHoldHitsTheFirstActorInListOrderWithEdgesIncluded)
{
    Load(kTwoRoomProject);
    const auto licht = Room(0).Actors()[0];
    const auto overlapping = Model().AppendActor(Room(0), 120, 120);
    struct Case
    {
        const char* name;
        QPoint point;
        std::shared_ptr<CActor> actor;
    };
    const Case cases[] = {
        {"top-left corner", QPoint(100, 100), licht},
        {"bottom-right edge", QPoint(132, 132), licht},
        {"overlap goes to the earlier", QPoint(125, 125), licht},
        {"only the later one", QPoint(140, 140), overlapping},
        {"one past the right edge", QPoint(133, 100), nullptr},
    };
    for (const Case& c : cases) {
        Hold(c.point);
        EXPECT_EQ(m_view->Designer().SelectedActor(), c.actor) << c.name;
    }
}

TEST_F(ContextMenus, NoMenuOpensWithoutRoomsOrOutsideEditMode)
{
    Load("<config />");
    Hold(QPoint(10, 10));
    Load(kOneRoomProject);
    Model().SetEditMode(false);
    Hold(QPoint(110, 110));
    // Checked once for both holds: the first has no room, the second lands on an actor that opens
    // a menu in edit mode.
    EXPECT_TRUE(m_prompts.shownMenus.empty());
}

TEST_F(ContextMenus, ADismissedMenuChangesNothing)
{
    Load(kTwoRoomProject);
    const QByteArray before = Document();
    QSignalSpy posted(m_view.get(), &CPlanView::commandPosted);
    // No answer is queued, so both menus return 0: first the actor's, then the empty spot's.
    Hold(QPoint(110, 110));
    Hold(QPoint(10, 10));
    EXPECT_EQ(m_prompts.shownMenus.size(), 2u);
    EXPECT_EQ(posted.count(), 0);
    EXPECT_EQ(m_prompts.dialogsRun, 0);
    EXPECT_EQ(Document(), before);
    EXPECT_EQ(Room(0).Actors().size(), 2u);
}
