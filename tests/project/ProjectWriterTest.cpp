#include "tests/project/ProjectTestSupport.h"

#include "project/PictureSlots.h"

#include <QTemporaryDir>

namespace {

using ProjectWriter = ProjectTest;

// Stream printing drops indentation and line breaks, so an expected value can be written as one
// string. Only the given element and what lies below it are printed.
QByteArray Element(const TiXmlElement* element)
{
    TiXmlPrinter printer;
    printer.SetStreamPrinting();
    element->Accept(&printer);
    return QByteArray(printer.CStr());
}

// Counts direct children only: a dimmer further down in a room is not found when starting from the
// config element.
int ChildCount(const TiXmlElement* parent, const char* name)
{
    int count = 0;
    for (const TiXmlElement* child = parent->FirstChildElement(name); child;
         child = child->NextSiblingElement(name))
        ++count;
    return count;
}

// Each actor has its own name and position, so a test can tell which one was removed, moved or
// copied. The second room is empty and serves as a target.
const char kThreeActors[] = "<config><raum name=\"Flur\">"
                            "<schalter name=\"A\"><position x=\"1\" y=\"1\" /></schalter>"
                            "<schalter name=\"B\"><position x=\"2\" y=\"2\" /></schalter>"
                            "<schalter name=\"C\"><position x=\"3\" y=\"3\" /></schalter>"
                            "</raum><raum name=\"Bad\" /></config>";

TEST_F(ProjectWriter, AddingARoomToAnEmptyProjectMakesUnbekannt0Current)
{
    m_document.AddRoom();
    ASSERT_EQ(Model().RoomCount(), 1);
    EXPECT_EQ(Model().m_currentRoom, 0);
    EXPECT_EQ(Model().CurrentRoom()->m_name, "Unbekannt0");
    EXPECT_EQ(Element(Model().CurrentRoom()->m_element), "<raum name=\"Unbekannt0\" />");
}

TEST_F(ProjectWriter, ANewRoomIsNamedByItsIndexEvenWhenThatNameIsTaken)
{
    LoadText("<config><raum name=\"Unbekannt2\" /><raum name=\"Keller\" /></config>");
    // Two rooms exist, so the new one gets index 2 and the name Unbekannt2, although the first
    // room already has that name. Room names are therefore no unique key.
    m_document.AddRoom();
    EXPECT_EQ(Model().m_currentRoom, 2);
    EXPECT_EQ(Model().CurrentRoom()->m_name, "Unbekannt2");
    // The parent of a room element is the config element, where the new room must have been added
    // beside the two loaded ones.
    EXPECT_EQ(ChildCount(Model().Room(0).m_element->Parent()->ToElement(), "raum"), 3);
}

TEST_F(ProjectWriter, ASecondBackgroundReplacesTheFirstInTheSameElementAndPlace)
{
    LoadText("<config><raum name=\"Flur\"><schalter name=\"A\" /></raum></config>");
    CRoom& room = Model().Room(0);
    m_document.SetBackground(room, "erste.bmp");
    // The second call must reuse the picture element made by the first one; a further element
    // would show up in the comparison below.
    m_document.SetBackground(room, "zweite.bmp");
    room.m_name = "Diele";
    // SetName copies m_name into the element, so the field has to be assigned first.
    m_document.SetName(room);
    EXPECT_EQ(Element(room.m_element),
              "<raum name=\"Diele\"><schalter name=\"A\" /><picture name=\"zweite.bmp\" /></raum>");
    EXPECT_EQ(room.GetBackgroundPath(), "zweite.bmp");
}

TEST_F(ProjectWriter, AnInsertedActorGetsACompleteElementAndNoPictures)
{
    m_document.AddRoom();
    CRoom& room = *Model().CurrentRoom();
    auto dimmer = Model().AppendActor(room, -7, 8);
    dimmer->m_kind = ActorKind::Dimmer;
    dimmer->m_name = "Lampe";
    dimmer->m_ip = "127.0.0.1";
    dimmer->SetFrameField(kFrameSystem, 11);
    dimmer->SetFrameField(kFrameHouseCode, 65535);
    // A path to a real picture is set on purpose, to show that inserting the actor discards it.
    dimmer->m_picturePath[1] = TestDataPath("project/2x2.bmp");
    m_document.AddActorElement(room, *dimmer);
    EXPECT_EQ(Element(dimmer->m_element),
              "<dimmer name=\"Lampe\"><position x=\"-7\" y=\"8\" />"
              "<q40actor ip=\"127.0.0.1\" system=\"11\" hc=\"65535\" hc2=\"0\" address=\"0\" value=\"0\" />"
              "<picture id=\"0\" name=\"\" /><picture id=\"1\" name=\"\" /><picture id=\"2\" name=\"\" />"
              "<picture id=\"3\" name=\"\" /><picture id=\"4\" name=\"\" /><picture id=\"5\" name=\"\" />"
              "</dimmer>");
    // The slots are emptied in the model as well as in the element. A caller that wants pictures
    // must set the paths after AddActorElement.
    for (int slot = 0; slot < kPictureSlots; ++slot) {
        EXPECT_TRUE(dimmer->m_picturePath[slot].isEmpty()) << slot;
        EXPECT_TRUE(dimmer->m_picture[slot].isNull()) << slot;
    }
}

TEST_F(ProjectWriter, ARewriteKeepsAttributeOrderAndCreatesWhatAHandMadeElementLacks)
{
    LoadText("<config><raum><schalter note=\"x\" name=\"old\"><picture id=\"0\" name=\"\" />"
             "<picture id=\"1\" name=\"\" /><picture id=\"2\" name=\"\" /></schalter></raum></config>");
    CRoom& room = Model().Room(0);
    CActor& actor = *room.Actors()[0];
    actor.m_name = "neu";
    actor.m_x = 5;
    actor.m_y = 6;
    actor.SetFrameField(kFrameAddress, 9);
    for (int slot = 0; slot < kPictureSlots; ++slot)
        actor.m_picturePath[slot] = QStringLiteral("p%1.bmp").arg(slot);
    // Attributes already present are changed in place, so note stays ahead of name. The missing
    // position and q40actor elements are appended behind the pictures.
    m_document.WriteActor(actor);
    // Only the three picture elements present are written; slots 3 to 5 are not saved.
    EXPECT_EQ(Element(actor.m_element),
              "<schalter note=\"x\" name=\"neu\"><picture id=\"0\" name=\"p0.bmp\" />"
              "<picture id=\"1\" name=\"p1.bmp\" /><picture id=\"2\" name=\"p2.bmp\" />"
              "<position x=\"5\" y=\"6\" />"
              "<q40actor ip=\"\" system=\"0\" hc=\"0\" hc2=\"0\" address=\"9\" value=\"0\" /></schalter>");
}

TEST_F(ProjectWriter, DeletingTheFirstOfThreeActorsKeepsTheOthersInOrder)
{
    LoadText(kThreeActors);
    CRoom& room = Model().Room(0);
    std::shared_ptr<CActor> first = room.Actors()[0];
    m_document.RemoveActor(room, first);
    EXPECT_TRUE(first->m_deleted.load());
    EXPECT_EQ(first->m_element, nullptr);
    ASSERT_EQ(room.Actors().size(), 2u);
    EXPECT_EQ(room.Actors()[0]->m_name, "B");
    EXPECT_EQ(room.Actors()[1]->m_name, "C");
    EXPECT_EQ(Element(room.m_element), "<raum name=\"Flur\">"
                                       "<schalter name=\"B\"><position x=\"2\" y=\"2\" /></schalter>"
                                       "<schalter name=\"C\"><position x=\"3\" y=\"3\" /></schalter></raum>");
    // An actor of another room is not touched.
    CRoom& other = Model().Room(1);
    m_document.RemoveActor(other, room.Actors()[0]);
    EXPECT_FALSE(room.Actors()[0]->m_deleted.load());
    EXPECT_EQ(room.Actors().size(), 2u);
}

// A deleted actor may still wait in the send queue: it stays valid there, marked, so the
// worker skips it.
TEST_F(ProjectWriter, ADeletedActorStillQueuedStaysValidAndMarked)
{
    LoadText(kThreeActors);
    CRoom& room = Model().Room(0);
    // A weak pointer observes the actor without owning it, so the test can see when the last owner
    // is gone.
    std::weak_ptr<CActor> watched = room.Actors()[1];
    ASSERT_TRUE(Model().QueueActor(room.Actors()[1], kSwitchOn));
    m_document.RemoveActor(room, room.Actors()[1]);
    std::shared_ptr<CActor> queued = Model().m_queue.Pop();
    // The queue must hand out the very same object, not a copy, since the deleted mark is set on
    // that object.
    ASSERT_EQ(queued, watched.lock());
    EXPECT_TRUE(queued->m_deleted.load());
    EXPECT_EQ(queued->m_name, "B");
    queued.reset();
    // A reference left in a queue slot would keep the actor alive, so the slots are cleared before
    // checking that nobody else owns it.
    for (auto& slot : Model().m_queue.m_slots)
        slot.reset();
    EXPECT_TRUE(watched.expired());
}

TEST_F(ProjectWriter, AMovedActorTakesItsElementToTheEndOfTheTargetRoom)
{
    LoadText("<config><raum name=\"Flur\"><schalter name=\"A\" /><schalter name=\"B\" /></raum>"
             "<raum name=\"Bad\"><schalter name=\"C\" /><picture name=\"bad.bmp\" /></raum></config>");
    CRoom& hall = Model().Room(0);
    CRoom& bath = Model().Room(1);
    std::shared_ptr<CActor> moved = hall.Actors()[0];
    m_document.MoveActorTo(hall, moved, bath);
    EXPECT_FALSE(moved->m_deleted.load());
    ASSERT_EQ(bath.Actors().size(), 2u);
    EXPECT_EQ(bath.Actors()[1], moved);
    EXPECT_EQ(Element(hall.m_element), "<raum name=\"Flur\"><schalter name=\"B\" /></raum>");
    // The element goes behind everything in the target room, the background picture included, and
    // not directly after the last actor.
    EXPECT_EQ(Element(bath.m_element), "<raum name=\"Bad\"><schalter name=\"C\" /><picture name=\"bad.bmp\" "
                                       "/><schalter name=\"A\" /></raum>");
    // The actor must point to the element inside the new room, because later rewrites and removals
    // go through that pointer.
    EXPECT_EQ(moved->m_element->Parent(), bath.m_element);
}

TEST_F(ProjectWriter, ACopyIsNamedKopieVonAndCarriesEverythingButItsState)
{
    LoadText("<config><raum name=\"Flur\"><dimmer name=\"Licht\"><position x=\"40\" y=\"60\" />"
             "<q40actor ip=\"127.0.0.5\" system=\"4\" hc=\"1\" hc2=\"2\" address=\"3\" value=\"16\" />"
             "</dimmer></raum><raum name=\"Bad\" /></config>");
    CRoom& hall = Model().Room(0);
    CRoom& bath = Model().Room(1);
    CActor& source = *hall.Actors()[0];
    source.m_picturePath[0] = TestDataPath("project/2x2.bmp");
    LoadActorPictures(source);
    source.m_frame[16] = 0x5A;
    source.m_confirmedValue = 9;
    source.m_state = ActorState::Confirmed;

    std::shared_ptr<CActor> copy = m_document.CopyActorTo(source, bath);
    ASSERT_EQ(bath.Actors().size(), 1u);
    EXPECT_EQ(bath.Actors()[0], copy);
    EXPECT_EQ(copy->m_name, "Kopie von Licht");
    EXPECT_EQ(copy->m_x, 40);
    EXPECT_EQ(copy->m_y, 60);
    EXPECT_EQ(copy->m_kind, ActorKind::Dimmer);
    EXPECT_EQ(copy->m_ip, "127.0.0.5");
    EXPECT_EQ(copy->m_frame, source.m_frame);
    EXPECT_EQ(copy->m_useButtons, 1);
    EXPECT_EQ(copy->m_picturePath, source.m_picturePath);
    EXPECT_EQ(copy->m_picture[0].size(), QSize(2, 2));
    EXPECT_EQ(copy->m_confirmedValue.load(), 0);
    EXPECT_EQ(copy->m_state.load(), ActorState::Initial);
    // The element still carries the source's name until the rewrite before a save.
    EXPECT_STREQ(copy->m_element->Attribute("name"), "Licht");
    m_document.WriteAllActors();
    EXPECT_STREQ(copy->m_element->Attribute("name"), "Kopie von Licht");
    EXPECT_EQ(ChildCount(hall.m_element, "dimmer"), 1);
}

TEST_F(ProjectWriter, ACopyIntoTheSameRoomLiesOverItsSource)
{
    LoadText(kThreeActors);
    CRoom& room = Model().Room(0);
    std::shared_ptr<CActor> copy = m_document.CopyActorTo(*room.Actors()[0], room);
    ASSERT_EQ(room.Actors().size(), 4u);
    // The copy goes to the end of the list, so the source keeps index 0 and can be compared with
    // it at the same position.
    EXPECT_EQ(room.Actors().back(), copy);
    EXPECT_EQ(copy->m_x, room.Actors()[0]->m_x);
    EXPECT_EQ(ChildCount(room.m_element, "schalter"), 4);
}

// Every change made in the model must show in a reload of the saved file.
TEST_F(ProjectWriter, AReloadOfTheSavedFileShowsTheSameProject)
{
    LoadText(kThreeActors);
    m_document.AddRoom();
    CRoom& added = *Model().CurrentRoom();
    added.m_name = "Garage";
    m_document.SetName(added);
    m_document.SetBackground(added, "garage.bmp");
    auto inserted = Model().AppendActor(added, 11, 12);
    inserted->m_name = "Tor";
    inserted->SetFrameField(kFrameSystem, 2);
    m_document.AddActorElement(added, *inserted);
    // Set after AddActorElement, which clears the paths. The save below writes it into the
    // element.
    inserted->m_picturePath[4] = "tor-ok.bmp";

    CRoom& hall = Model().Room(0);
    CRoom& bath = Model().Room(1);
    // Index 0 names a different actor from step to step: A is removed, then B is first and moves,
    // then C is first and is copied. The copy is made before C is dragged, so it keeps x at 3
    // while C is saved with 300.
    m_document.RemoveActor(hall, hall.Actors()[0]);       // A gone
    m_document.MoveActorTo(hall, hall.Actors()[0], bath); // B to the bath
    m_document.CopyActorTo(*hall.Actors()[0], added);     // a copy of C in the garage
    hall.Actors()[0]->m_x = 300;                          // C dragged

    QTemporaryDir folder;
    const QString path = folder.filePath("house.qvx");
    ASSERT_TRUE(m_document.Save(path));
    LoadFile(path);

    // The load has replaced the rooms, so they are fetched again by index. The references taken
    // before it must not be used from here on.
    ASSERT_EQ(Model().RoomCount(), 3);
    auto names = [](const CRoom& room) {
        QStringList list;
        for (const auto& actor : room.Actors())
            list << actor->m_name;
        return list;
    };
    EXPECT_EQ(names(Model().Room(0)), QStringList{"C"});
    EXPECT_EQ(Model().Room(0).Actors()[0]->m_x, 300);
    EXPECT_EQ(names(Model().Room(1)), QStringList{"B"});
    EXPECT_EQ(Model().Room(2).m_name, "Garage");
    EXPECT_EQ(Model().Room(2).m_backgroundPath, "garage.bmp");
    EXPECT_EQ(names(Model().Room(2)), (QStringList{"Tor", "Kopie von C"}));
    EXPECT_EQ(Model().Room(2).Actors()[0]->m_picturePath[4], "tor-ok.bmp");
    EXPECT_EQ(Model().Room(2).Actors()[0]->FrameField(kFrameSystem), 2);
    EXPECT_EQ(Model().Room(2).Actors()[1]->m_x, 3);
}

TEST_F(ProjectWriter, ADraggedActorReachesTheFileOnlyWithASave)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("house.qvx");
    ASSERT_TRUE(QFile::copy(TestDataPath("project/example.qvx"), path));
    LoadFile(path);
    // The change stays in the model. The file must still equal the example until Save is called.
    Model().Room(0).Actors()[0]->m_x = 99;
    EXPECT_EQ(ReadAll(path), ReadAll(TestDataPath("project/example.qvx")));
    ASSERT_TRUE(m_document.Save(path));
    EXPECT_TRUE(ReadAll(path).contains("<position x=\"99\" y=\"60\" />"));
}

TEST_F(ProjectWriter, ActorsOfAReplacedProjectNoLongerWriteIntoAnyDocument)
{
    LoadText(kThreeActors);
    // Shared pointers keep the old room and actor alive past the next load, as a dialog or the
    // send queue might.
    std::shared_ptr<CRoom> oldRoom = Model().Rooms()[0];
    std::shared_ptr<CActor> oldActor = oldRoom->Actors()[0];
    LoadText("<config />");
    // The load must clear both element pointers, since the tree they pointed into goes away with
    // the old document.
    EXPECT_EQ(oldRoom->m_element, nullptr);
    EXPECT_EQ(oldActor->m_element, nullptr);
    // Writers on the dropped room and actor do nothing rather than reach a freed document.
    m_document.WriteActor(*oldActor);
    m_document.SetName(*oldRoom);
    m_document.RemoveActor(*oldRoom, oldActor);
    // The new document must show no trace of the three calls. It has no declaration because the
    // loaded text had none.
    EXPECT_EQ(Saved(), QByteArray("<config />\n"));
}

} // namespace
