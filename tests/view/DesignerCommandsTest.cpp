#include "dialogs/ObjectPropertiesDlg.h"
#include "dialogs/PictureDlg.h"
#include "dialogs/RoomPropertiesDlg.h"
#include "tests/support/BmpFixtures.h"
#include "tests/view/DesignerFixture.h"
#include "view/CommandSet.h"

#include <QComboBox>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

class DesignerCommands : public DesignerTest
{
protected:
    // Answers the next object dialog: sets the fields given (unset ones stay) and presses OK.
    struct CObjectAnswer
    {
        // A null string leaves the field as the dialog filled it; an empty but non-null string
        // would clear it, because the check is isNull and not isEmpty.
        QString name;
        // The index counts from zero while systems count from one, so 4 selects system 5. -1 could
        // not be the marker, as Qt takes it for "no selection".
        int systemIndex = -2; // -2: leave the selection alone
        QString address;
        QString ip;
    };
    void AnswerObjectDialog(const CObjectAnswer& answer)
    {
        // The answer is captured by copy because callers pass a temporary that is gone by the time
        // the dialog opens.
        m_prompts.onDialog = [answer](QDialog& dialog) {
            if (!answer.name.isNull())
                Control<QLineEdit>(dialog, IDC_OBJ_NAME)->setText(answer.name);
            if (answer.systemIndex != -2)
                Control<QComboBox>(dialog, IDC_OBJ_SYSTEM)->setCurrentIndex(answer.systemIndex);
            if (!answer.address.isNull())
                Control<QLineEdit>(dialog, IDC_OBJ_ADDRESS)->setText(answer.address);
            if (!answer.ip.isNull())
                Control<QLineEdit>(dialog, IDC_OBJ_IP)->setText(answer.ip);
            Press(dialog, IDOK);
        };
    }

    // Looks up index 0 afresh on each call, so once Licht is deleted or moved away in the two-room
    // project this yields Spot. Tests that go on using the actor after such a command take the
    // pointer beforehand.
    std::shared_ptr<CActor> Licht() { return Room(0).Actors().at(0); }

    static int Count(const QByteArray& text, const char* what) { return int(text.count(what)); }
};

} // namespace

TEST_F(DesignerCommands, CopyIntoTheSameRoomLaysACopyOverTheOriginal)
{
    Load(kTwoRoomProject);
    Choose(QPoint(110, 110), ID_COPY_FIRST + 0);

    ASSERT_EQ(Room(0).Actors().size(), 3u);
    const auto copy = Room(0).Actors().back();
    EXPECT_EQ(copy->m_name, QStringLiteral("Kopie von Licht"));
    EXPECT_EQ(QPoint(copy->m_x, copy->m_y), QPoint(100, 100));
    EXPECT_EQ(copy->m_frame, Licht()->m_frame);
    EXPECT_EQ(copy->m_ip, Licht()->m_ip);
    EXPECT_EQ(copy->m_state.load(), ActorState::Initial);
    // A hold on the spot still finds the original.
    Hold(QPoint(110, 110));
    EXPECT_EQ(m_view->Designer().SelectedActor(), Licht());
    EXPECT_EQ(Count(Saved(), "name=\"Kopie von Licht\""), 1);
}

TEST_F(DesignerCommands, CopyToAnotherRoomPutsTheCopyThere)
{
    Load(kTwoRoomProject);
    Choose(QPoint(160, 110), ID_COPY_FIRST + 1);
    EXPECT_EQ(Room(0).Actors().size(), 2u);
    ASSERT_EQ(Room(1).Actors().size(), 1u);
    EXPECT_EQ(Room(1).Actors()[0]->m_name, QStringLiteral("Kopie von Spot"));
    EXPECT_EQ(Room(1).Actors()[0]->m_kind, ActorKind::Dimmer);
    SaveAndReopen();
    ASSERT_EQ(Room(1).Actors().size(), 1u);
    EXPECT_EQ(Room(1).Actors()[0]->m_name, QStringLiteral("Kopie von Spot"));
    EXPECT_EQ(QPoint(Room(1).Actors()[0]->m_x, Room(1).Actors()[0]->m_y), QPoint(150, 100));
}

TEST_F(DesignerCommands, DeletingTheFirstActorLeavesTheSecondFirst)
{
    Load(kTwoRoomProject);
    const auto spot = Room(0).Actors()[1];
    Choose(QPoint(110, 110), ID_OBJ_DELETE);
    ASSERT_EQ(Room(0).Actors().size(), 1u);
    EXPECT_EQ(Room(0).Actors()[0], spot);
    EXPECT_EQ(m_view->Designer().SelectedActor(), nullptr);
    EXPECT_EQ(m_prompts.dialogsRun, 0);
    const QByteArray saved = Saved();
    EXPECT_EQ(Count(saved, "<schalter"), 0);
    EXPECT_EQ(Count(saved, "<dimmer name=\"Spot\""), 1);
}

TEST_F(DesignerCommands, DeletingTheOnlyActorLeavesAnEmptyRoom)
{
    Load(kOneRoomProject);
    Choose(QPoint(110, 110), ID_OBJ_DELETE);
    EXPECT_TRUE(Room(0).Actors().empty());
    EXPECT_TRUE(Saved().contains("<raum name=\"Flur\" />"));
}

TEST_F(DesignerCommands, MovingKeepsThePositionAndAppendsToTheTarget)
{
    Load(kTwoRoomProject);
    // With an actor already in the target, appending can be told from inserting in front: Licht
    // has to land at index 1.
    Model().AppendActor(Room(1), 5, 5);
    const auto licht = Licht();
    Choose(QPoint(110, 110), ID_MOVE_FIRST + 1);

    ASSERT_EQ(Room(0).Actors().size(), 1u);
    ASSERT_EQ(Room(1).Actors().size(), 2u);
    // A move carries the same object over, unlike a copy, so pointers taken before the command
    // still refer to the actor in the plan.
    EXPECT_EQ(Room(1).Actors().back(), licht);
    EXPECT_EQ(QPoint(licht->m_x, licht->m_y), QPoint(100, 100));
    SaveAndReopen();
    EXPECT_EQ(Room(0).Actors().size(), 1u);
    ASSERT_EQ(Room(1).Actors().size(), 1u); // the hand-made actor had no element
    EXPECT_EQ(Room(1).Actors()[0]->m_name, QStringLiteral("Licht"));
    EXPECT_EQ(QPoint(Room(1).Actors()[0]->m_x, Room(1).Actors()[0]->m_y), QPoint(100, 100));
}

TEST_F(DesignerCommands, ADeletedOrMovedDimmerTakesItsShownControlsOffThePlan)
{
    Load(kTwoRoomProject);
    const auto spot = Room(0).Actors()[1];
    const auto second = Model().AppendActor(Room(0), 150, 200);
    second->m_kind = ActorKind::Dimmer;
    for (const auto& dimmer : {spot, second}) {
        m_view->DimmerControls().Open(dimmer);
        ASSERT_TRUE(m_view->DimmerControls().IsShown(*dimmer));
    }
    Choose(QPoint(160, 110), ID_MOVE_FIRST + 1);
    EXPECT_FALSE(m_view->DimmerControls().IsShown(*spot));
    EXPECT_TRUE(m_view->DimmerControls().IsOpen(*spot));

    Choose(QPoint(160, 210), ID_OBJ_DELETE);
    EXPECT_FALSE(m_view->DimmerControls().IsShown(*second));
}

TEST_F(DesignerCommands, InsertingAtAPointGivesANewActorWithBuiltInPictures)
{
    Load(kTwoRoomProject);
    AnswerObjectDialog({});
    Choose(QPoint(10, 200), ID_INSERT_SWITCH);

    ASSERT_EQ(Room(0).Actors().size(), 3u);
    const auto actor = Room(0).Actors().back();
    EXPECT_EQ(m_view->Designer().SelectedActor(), actor);
    EXPECT_EQ(QPoint(actor->m_x, actor->m_y), QPoint(10, 200));
    EXPECT_EQ(actor->m_kind, ActorKind::Switch);
    EXPECT_EQ(actor->m_state.load(), ActorState::Initial);
    EXPECT_EQ(actor->System(), 2);
    for (int i = 0; i < kPictureSlots; ++i) {
        EXPECT_TRUE(actor->m_picturePath[i].isEmpty());
        EXPECT_TRUE(actor->m_picture[i].isNull());
    }
    EXPECT_TRUE(
        Document().contains("        <schalter name=\"\">\n"
                            "            <position x=\"10\" y=\"200\" />\n"
                            "            <q40actor ip=\"\" system=\"2\" hc=\"0\" hc2=\"0\" address=\"0\" "
                            "value=\"0\" />\n"
                            "            <picture id=\"0\" name=\"\" />\n"));
}

TEST_F(DesignerCommands, ACancelledInsertAddsNothing)
{
    Load(kTwoRoomProject);
    const QByteArray before = Document();
    // No onDialog is set, so the dialog opens and ends without OK; the count of one below tells
    // this apart from a dialog that never ran.
    Choose(QPoint(10, 200), ID_INSERT_DIMMER);
    EXPECT_EQ(m_prompts.dialogsRun, 1);
    EXPECT_EQ(Room(0).Actors().size(), 2u);
    EXPECT_EQ(Document(), before);
}

TEST_F(DesignerCommands, ADimmerGetsTheSliderOnlyWithSystemTwo)
{
    struct Case
    {
        const char* name;
        int command;
        int systemIndex;
        ActorKind kind;
        int useButtons;
    };
    const Case cases[] = {
        {"dimmer with system 2", ID_INSERT_DIMMER, 1, ActorKind::Dimmer, 0},
        {"dimmer with system 1", ID_INSERT_DIMMER, 0, ActorKind::Dimmer, 1},
        {"dimmer with system 3", ID_INSERT_DIMMER, 2, ActorKind::Dimmer, 1},
        {"switch with system 5", ID_INSERT_SWITCH, 4, ActorKind::Switch, 1},
    };
    Load(kTwoRoomProject);
    int left = 0;
    for (const Case& c : cases) {
        AnswerObjectDialog({QStringLiteral("neu"), c.systemIndex, {}, {}});
        // Each on a spot of its own, so the hold does not land on the one inserted before.
        Choose(QPoint(left, 250), c.command);
        left += 40;
        const auto actor = Room(0).Actors().back();
        EXPECT_EQ(actor->m_kind, c.kind) << c.name;
        EXPECT_EQ(actor->m_useButtons, c.useButtons) << c.name;
        EXPECT_EQ(actor->System(), c.systemIndex + 1) << c.name;
        if (c.kind == ActorKind::Dimmer) {
            m_view->DimmerControls().ShowDimmerControls(actor);
            EXPECT_EQ(m_view->DimmerControls().Slider(*actor) != nullptr, c.useButtons == 0) << c.name;
            EXPECT_EQ(m_view->DimmerControls().Button(*actor, +1) != nullptr, c.useButtons == 1) << c.name;
            m_view->DimmerControls().HideDimmerControls(*actor);
        }
    }
    EXPECT_EQ(Count(Document(), "<dimmer name=\"neu\""), 3);
    EXPECT_EQ(Count(Document(), "<schalter name=\"neu\""), 1);
}

TEST_F(DesignerCommands, ADimmersSystemChangedLaterKeepsItsControlsUntilReopened)
{
    Load(kTwoRoomProject);
    AnswerObjectDialog({QStringLiteral("Deckenlicht"), 1, {}, {}});
    Choose(QPoint(10, 10), ID_INSERT_DIMMER);
    ASSERT_EQ(Room(0).Actors().back()->m_useButtons, 0);

    // The null name keeps "Deckenlicht", and index 2 changes the system from 2 to 3.
    AnswerObjectDialog({{}, 2, {}, {}});
    Choose(QPoint(20, 20), ID_OBJ_PROPERTIES);
    EXPECT_EQ(Room(0).Actors().back()->System(), 3);
    // m_useButtons is settled when the actor is inserted or loaded, not when its properties
    // change; that is why the buttons for system 3 show up after the reopening below and not here.
    EXPECT_EQ(Room(0).Actors().back()->m_useButtons, 0);

    SaveAndReopen();
    EXPECT_EQ(Room(0).Actors().back()->m_name, QStringLiteral("Deckenlicht"));
    EXPECT_EQ(Room(0).Actors().back()->m_useButtons, 1);
}

TEST_F(DesignerCommands, PropertiesOkStoresTheValuesInTheActorAndTheDocument)
{
    Load(kTwoRoomProject);
    const auto licht = Licht();
    // Marker bytes in parts of the frame that the dialog does not edit; OK must write its own
    // fields into the existing frame instead of building a new one.
    licht->m_frame[0] = 0x5A;
    licht->m_frame[17] = 0xA5;
    AnswerObjectDialog(
        {QStringLiteral("Stehlampe"), 4, QStringLiteral("70000"), QStringLiteral("127.0.0.9")});
    Choose(QPoint(110, 110), ID_OBJ_PROPERTIES);

    EXPECT_EQ(licht->m_name, QStringLiteral("Stehlampe"));
    // The address keeps 16 bits: 70000 - 65536 = 4464.
    EXPECT_EQ(licht->FrameField(kFrameAddress), 4464);
    EXPECT_EQ(licht->System(), 5);
    EXPECT_EQ(licht->FrameField(kFrameHouseCode), 1);
    EXPECT_EQ(licht->m_frame[0], 0x5A);
    EXPECT_EQ(licht->m_frame[17], 0xA5);
    EXPECT_EQ(licht->m_ip, QStringLiteral("127.0.0.9"));
    EXPECT_EQ(licht->m_kind, ActorKind::Switch);
    // Written at once, not only at the next save.
    const QByteArray document = Document();
    EXPECT_TRUE(document.contains("<schalter name=\"Stehlampe\">"));
    EXPECT_TRUE(document.contains("ip=\"127.0.0.9\" system=\"5\" hc=\"1\" hc2=\"2\" address=\"4464\""));
}

TEST_F(DesignerCommands, PropertiesCancelChangesNothing)
{
    Load(kTwoRoomProject);
    const auto licht = Licht();
    licht->m_frame[0] = 0x5A;
    const auto frame = licht->m_frame;
    const QByteArray before = Document();
    // The fields are edited before the cancel so that there is something to throw away.
    m_prompts.onDialog = [](QDialog& dialog) {
        Control<QLineEdit>(dialog, IDC_OBJ_NAME)->setText(QStringLiteral("anders"));
        Control<QLineEdit>(dialog, IDC_OBJ_ADDRESS)->setText(QStringLiteral("9"));
        Press(dialog, IDCANCEL);
    };
    Choose(QPoint(110, 110), ID_OBJ_PROPERTIES);
    EXPECT_EQ(m_prompts.dialogsRun, 1);
    EXPECT_EQ(licht->m_name, QStringLiteral("Licht"));
    EXPECT_EQ(licht->m_frame, frame);
    EXPECT_EQ(Document(), before);
}

TEST_F(DesignerCommands, RoomPropertiesOkStoresBackgroundThenNameAndCancelChangesNothing)
{
    QTemporaryDir folder;
    const QString picture = WriteTwoColourBmp(folder.path(), "plan.bmp", 8, 8, Qt::gray, Qt::gray);
    Load(kTwoRoomProject);

    m_prompts.onDialog = [&](QDialog& dialog) {
        Control<QLineEdit>(dialog, IDC_ROOM_BACKGROUND)->setText(picture);
        Control<QLineEdit>(dialog, IDC_ROOM_NAME)->setText(QStringLiteral("Wohnzimmer"));
        Press(dialog, IDOK);
    };
    Choose(QPoint(10, 10), ID_ROOM_PROPERTIES);
    EXPECT_EQ(Room(0).m_name, QStringLiteral("Wohnzimmer"));
    EXPECT_EQ(Room(0).GetBackgroundPath(), picture);
    EXPECT_TRUE(Document().contains("<raum name=\"Wohnzimmer\">"));
    EXPECT_EQ(Count(Document(), ("<picture name=\"" + picture + "\" />").toLatin1().constData()), 1);

    const QByteArray before = Document();
    m_prompts.onDialog = [](QDialog& dialog) {
        Control<QLineEdit>(dialog, IDC_ROOM_BACKGROUND)->clear();
        Control<QLineEdit>(dialog, IDC_ROOM_NAME)->setText(QStringLiteral("Keller"));
        Press(dialog, IDCANCEL);
    };
    Choose(QPoint(10, 10), ID_ROOM_PROPERTIES);
    EXPECT_EQ(Room(0).m_name, QStringLiteral("Wohnzimmer"));
    EXPECT_EQ(Room(0).GetBackgroundPath(), picture);
    EXPECT_EQ(Document(), before);

    // OK with an empty path takes the background away.
    m_prompts.onDialog = [](QDialog& dialog) {
        Control<QLineEdit>(dialog, IDC_ROOM_BACKGROUND)->clear();
        Press(dialog, IDOK);
    };
    Choose(QPoint(10, 10), ID_ROOM_PROPERTIES);
    EXPECT_TRUE(Room(0).GetBackgroundPath().isEmpty());
    EXPECT_EQ(Count(Document(), "<picture name=\"\" />"), 1);
    EXPECT_EQ(Room(0).m_name, QStringLiteral("Wohnzimmer"));
}

TEST_F(DesignerCommands, PictureDialogCancelLeavesTheActorAndTheFileAsTheyWere)
{
    QTemporaryDir folder;
    const QString red = WriteTwoColourBmp(folder.path(), "on.bmp", 32, 32, Qt::red, Qt::red);
    Load(kTwoRoomProject);
    const auto licht = Licht();
    const QByteArray before = Document();
    // Feeds the file prompt that the browse button opens; the path gets into the picture dialog
    // that way and must be lost on cancel.
    m_prompts.openAnswers = {red};
    m_prompts.onDialog = [](QDialog& dialog) {
        Control<QPushButton>(dialog, IDC_PIC_BROWSE)->click();
        Press(dialog, IDCANCEL);
    };
    Choose(QPoint(110, 110), ID_OBJ_PICTURES);

    EXPECT_EQ(licht->m_picturePath[0], QString());
    EXPECT_TRUE(licht->m_picture[0].isNull());
    EXPECT_EQ(Document(), before);
    // Saved() rewrites the actors from the model, so a path left in the actor would surface here
    // even though Document() matched.
    EXPECT_FALSE(Saved().contains(red.toLatin1())) << "nothing waits in the actor for the next save";
    EXPECT_FALSE(m_document.IsModified());
}

TEST_F(DesignerCommands, PictureDialogOkRewritesTheElementAndReloadsThePictures)
{
    QTemporaryDir folder;
    const QString red = WriteTwoColourBmp(folder.path(), "statusbad.bmp", 32, 32, Qt::red, Qt::red);
    Load(kTwoRoomProject);
    const auto licht = Licht();
    m_prompts.onDialog = [red](QDialog& dialog) {
        auto* tree = Control<QTreeWidget>(dialog, IDC_PIC_TREE);
        // The path field edits the slot of the current tree item, so item 5 is selected before the
        // path is set.
        tree->setCurrentItem(tree->topLevelItem(5));
        Control<QLineEdit>(dialog, IDC_PIC_PATH)->setText(red);
        Press(dialog, IDOK);
    };
    Choose(QPoint(110, 110), ID_OBJ_PICTURES);

    EXPECT_EQ(licht->m_picturePath[5], red);
    EXPECT_FALSE(licht->m_picture[5].isNull());
    EXPECT_TRUE(Document().contains(("<picture id=\"5\" name=\"" + red + "\" />").toLatin1()));
}

TEST_F(DesignerCommands, WithoutRoomsNoCommandActsAndNoDialogOpens)
{
    Load("<config />");
    const QByteArray before = Document();
    for (int command : {ID_OBJ_PROPERTIES, ID_OBJ_PICTURES, ID_OBJ_DELETE, ID_MOVE_FIRST, ID_COPY_FIRST,
                        ID_ROOM_PROPERTIES, ID_INSERT_SWITCH, ID_INSERT_DIMMER}) {
        EXPECT_TRUE(m_view->Commands().Dispatch(command)) << command;
    }
    EXPECT_EQ(m_prompts.dialogsRun, 0);
    EXPECT_EQ(Model().RoomCount(), 0);
    EXPECT_EQ(Document(), before);
}

TEST_F(DesignerCommands, ActorCommandsIgnoreAnActorThatIsNoLongerInTheRoom)
{
    Load(kTwoRoomProject);
    const auto licht = Licht();
    Choose(QPoint(110, 110), ID_MOVE_FIRST + 1);
    // The actor is in room 1 now; commands routed to the view while room 0 shows do nothing.
    const QByteArray before = Document();
    for (int command : {ID_OBJ_PROPERTIES, ID_OBJ_PICTURES, ID_OBJ_DELETE, ID_COPY_FIRST})
        m_view->Commands().Dispatch(command);
    EXPECT_EQ(m_prompts.dialogsRun, 0);
    EXPECT_EQ(Room(1).Actors().size(), 1u);
    EXPECT_EQ(Room(0).Actors().size(), 1u);
    EXPECT_EQ(Document(), before);
}
