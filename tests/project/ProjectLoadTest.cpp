#include "tests/project/ProjectTestSupport.h"

#include "project/PictureSlots.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

using ProjectLoad = ProjectTest;

TEST_F(ProjectLoad, TheDefaultDocumentIsAProjectWithoutRooms)
{
    EXPECT_EQ(Model().RoomCount(), 0);
    EXPECT_EQ(Model().m_currentRoom, 0);
    EXPECT_NE(ConfigElement(*DefaultDocument()), nullptr);
}

TEST_F(ProjectLoad, SwitchesComeBeforeDimmersWhateverTheFileOrder)
{
    LoadFile(TestDataPath("project/mixed.qvx"));
    ASSERT_EQ(Model().RoomCount(), 2);
    const CRoom& room = Model().Room(0);
    ASSERT_EQ(room.Actors().size(), 4u);
    const char* names[] = {"Licht", "Steckdose", "Deckenlicht", "Stehlampe"};
    const ActorKind kinds[] = {ActorKind::Switch, ActorKind::Switch, ActorKind::Dimmer, ActorKind::Dimmer};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(room.Actors()[i]->m_name, QString::fromLatin1(names[i])) << i;
        EXPECT_EQ(room.Actors()[i]->m_kind, kinds[i]) << i;
        EXPECT_EQ(room.Actors()[i]->m_state.load(), ActorState::Initial) << i;
    }
    // The file itself keeps its order on save.
    const QByteArray saved = Saved();
    EXPECT_LT(saved.indexOf("Deckenlicht"), saved.indexOf("Licht\""));
}

TEST_F(ProjectLoad, NamesAreReadOneByteACharacterWithTheirEscapes)
{
    LoadFile(TestDataPath("project/mixed.qvx"));
    EXPECT_EQ(Model().Room(0).m_name, QString::fromUtf8("Küche & \"Bad\""));
    EXPECT_TRUE(Model().Room(1).m_name.isEmpty());
}

TEST_F(ProjectLoad, PictureSlotsGoByIdAndOnlySixElementsCount)
{
    LoadFile(TestDataPath("project/mixed.qvx"));
    const CActor& dimmer = *Model().Room(0).Actors()[2];
    // A later element with the same id wins, no id means slot 0, an id outside the slots is
    // ignored, and the seventh element is not read.
    EXPECT_EQ(dimmer.m_picturePath[0], "no-id.bmp");
    EXPECT_EQ(dimmer.m_picturePath[1], "");
    EXPECT_EQ(dimmer.m_picturePath[2], "");
    EXPECT_EQ(dimmer.m_picturePath[3], "second.bmp");
    EXPECT_EQ(dimmer.m_picturePath[4], "four.bmp");
    EXPECT_EQ(dimmer.m_picturePath[5], "five.bmp");
}

TEST_F(ProjectLoad, FrameNumbersKeepTheirLowSixteenBitsAndPositionsAllThirtyTwo)
{
    LoadFile(TestDataPath("project/mixed.qvx"));
    const CActor& dimmer = *Model().Room(0).Actors()[2];
    EXPECT_EQ(dimmer.m_x, -5);
    EXPECT_EQ(dimmer.m_y, 2147483647);
    EXPECT_EQ(dimmer.m_ip, "192.168.0.20");
    EXPECT_EQ(dimmer.FrameField(kFrameSystem), 3);
    EXPECT_EQ(dimmer.FrameField(kFrameHouseCode), 0);
    EXPECT_EQ(dimmer.FrameField(kFrameHouseCode2), 65535);
    EXPECT_EQ(dimmer.FrameField(kFrameAddress), 70000 - 65536);
    EXPECT_EQ(dimmer.FrameField(kFrameValue), 7);
    // Bytes outside the five numbers carry nothing from the file.
    for (int offset : {0, 1, 2, 3, 14, 15, 16, 17})
        EXPECT_EQ(dimmer.m_frame[offset], 0) << offset;
}

TEST_F(ProjectLoad, MissingNumbersStartFromZeroNotFromThePreviousActor)
{
    LoadFile(TestDataPath("project/mixed.qvx"));
    const CActor& plug = *Model().Room(0).Actors()[1];
    EXPECT_EQ(plug.m_x, 0);
    EXPECT_EQ(plug.m_y, 0);
    EXPECT_TRUE(plug.m_ip.isEmpty());
    EXPECT_EQ(plug.FrameField(kFrameSystem), 0);
    EXPECT_EQ(plug.FrameField(kFrameAddress), 0);
}

TEST_F(ProjectLoad, OnlyADimmerOfSystemTwoGetsTheSlider)
{
    LoadFile(TestDataPath("project/mixed.qvx"));
    const CRoom& room = Model().Room(0);
    EXPECT_EQ(room.Actors()[2]->m_useButtons, 1); // dimmer, system 3
    EXPECT_EQ(room.Actors()[3]->m_useButtons, 0); // dimmer, system 2
    EXPECT_EQ(room.Actors()[0]->m_useButtons, 0); // switch, system 2
}

TEST_F(ProjectLoad, NumbersAreReadAsAtoiReadsThem)
{
    struct Case
    {
        const char* text;
        int value;
    };
    const Case cases[] = {
        {"42", 42},    {"  -17", -17},    {"+8", 8},
        {"12abc", 12}, {"abc", 0},        {"", 0},
        {"- 3", 0},    {"4294967297", 1}, {"99999999999999999999", -1},
    };
    for (const Case& c : cases) {
        LoadText(QByteArray("<config><raum><schalter><position x=\"") + c.text +
                 "\" /></schalter></raum></config>");
        EXPECT_EQ(Model().Room(0).Actors()[0]->m_x, c.value) << c.text;
    }
}

TEST_F(ProjectLoad, ARoomBackgroundNeedsAPictureWithAName)
{
    LoadText("<config><raum><picture /></raum>"
             "<raum><schalter name=\"a\" /><picture name=\"later.bmp\" /></raum></config>");
    EXPECT_TRUE(Model().Room(0).m_backgroundPath.isEmpty());
    EXPECT_EQ(Model().Room(1).m_backgroundPath, "later.bmp");
}

TEST_F(ProjectLoad, CommentsAndUnknownContentSurviveALoadAndASave)
{
    LoadFile(TestDataPath("project/mixed.qvx"));
    const QByteArray saved = Saved();
    EXPECT_TRUE(saved.contains("<!-- kept as it stands -->"));
    EXPECT_TRUE(saved.contains("extra=\"yes\""));
    EXPECT_TRUE(saved.contains("<note text=\"unknown element\" />"));
}

// Each of these must fail and leave the caller's document exactly as it was.
TEST_F(ProjectLoad, TextsThatAreNoProjectAreRefusedAndChangeNothing)
{
    struct Case
    {
        const char* name;
        QByteArray text;
    };
    const Case cases[] = {
        {"empty", ""},
        {"only white space", " \n\t "},
        {"not well-formed", "<config><raum></config>"},
        {"no config element", "<?xml version=\"1.0\" ?><project />"},
        {"a bare declaration", "<?xml "},
        {"config only as a comment", "<!--config-->"},
        {"nested too deep", QByteArray("<config>") + QByteArray("<a>").repeated(kMaxProjectNesting) +
                                QByteArray("</a>").repeated(kMaxProjectNesting) + "</config>"},
        {"too large", QByteArray("<config>") + QByteArray(kMaxProjectFileSize, ' ') + "</config>"},
    };
    std::unique_ptr<TiXmlDocument> document = DefaultDocument();
    for (const Case& c : cases) {
        TiXmlDocument* before = document.get();
        EXPECT_FALSE(ParseProjectText(c.text, document)) << c.name;
        EXPECT_EQ(document.get(), before) << c.name;
    }
}

TEST_F(ProjectLoad, NestingUpToTheLimitLoads)
{
    const int inner = kMaxProjectNesting - 1; // config itself is one level
    LoadText(QByteArray("<config>") + QByteArray("<a>").repeated(inner) + QByteArray("</a>").repeated(inner) +
             "</config>");
    EXPECT_EQ(Model().RoomCount(), 0);
}

// TinyXML recurses once per level: a few tens of thousands of levels overflowed the stack and
// killed the program before the depth was measured.
TEST_F(ProjectLoad, AHugelyNestedFileIsRefusedWithoutCrashing)
{
    const int levels = 200000;
    std::unique_ptr<TiXmlDocument> document;
    QByteArray text = QByteArray("<config>") + QByteArray("<a x='>'>").repeated(levels);
    EXPECT_FALSE(ParseProjectText(text, document));
    text = QByteArray("<config>") + QByteArray("<a><!--</a>-->").repeated(levels);
    EXPECT_FALSE(ParseProjectText(text, document));
}

TEST_F(ProjectLoad, PathsThatAreNoRegularFileCannotBeOpenedAndNeverBlock)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString fifo = folder.filePath("project.qvx");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString empty = folder.filePath("empty.qvx");
    ASSERT_TRUE(WriteAll(empty, ""));
    std::unique_ptr<TiXmlDocument> document = DefaultDocument();
    for (const QString& path : {QString(), folder.path(), fifo, QStringLiteral("/dev/zero"), empty,
                                folder.filePath("missing.qvx")}) {
        TiXmlDocument* before = document.get();
        EXPECT_FALSE(LoadProjectFile(path, document)) << path.toStdString();
        EXPECT_EQ(document.get(), before);
    }
}

TEST_F(ProjectLoad, LineEndsOfAnyKindReadAlike)
{
    LoadText("<config>\r\n<raum name=\"a\r\nb\" />\r<raum name=\"c\rd\" /></config>");
    EXPECT_EQ(Model().Room(0).m_name, "a\nb");
    EXPECT_EQ(Model().Room(1).m_name, "c\nd");
}

ProjectRefusal RefusalOf(const QByteArray& text)
{
    std::unique_ptr<TiXmlDocument> document;
    return ParseProjectText(text, document).refusal;
}

// A reference opened in one quoted value and closed after the next quote hid 40 000 levels
// from the former depth scan; TinyXML then recursed through all of them and crashed.
TEST_F(ProjectLoad, NestingBehindAReferenceAcrossQuotesIsRefusedWithoutCrashing)
{
    const QByteArray opening = "<config><raum name=\"&#\" x='#1;\">";
    const QByteArray deep = opening + QByteArray("<a>").repeated(40000) + "'" +
                            QByteArray("</a>").repeated(40000) + "</raum></config>";
    EXPECT_EQ(RefusalOf(deep), ProjectRefusal::TooDeep);
    // Read the parser's way, the same shape a few levels deep is a room named "\x01".
    LoadText(opening + "<a></a></raum></config>");
    ASSERT_EQ(Model().RoomCount(), 1);
    EXPECT_EQ(Model().Room(0).m_name, QString(QChar(1)));
}

// TinyXML compares each new attribute of an element with every earlier one: 80 000 attributes
// parsed for half a minute. Up to the limit an element loads.
TEST_F(ProjectLoad, AnElementWithMoreAttributesThanTheLimitIsRefused)
{
    const auto element = [](int attributes) {
        QByteArray text = "<config><raum name=\"a\"";
        for (int i = 1; i < attributes; ++i)
            text += " a" + QByteArray::number(i) + "=\"\"";
        return text + " /></config>";
    };
    EXPECT_EQ(RefusalOf(element(80000)), ProjectRefusal::TooManyAttributes);
    EXPECT_EQ(RefusalOf(element(kMaxElementAttributes + 1)), ProjectRefusal::TooManyAttributes);
    LoadText(element(kMaxElementAttributes));
    EXPECT_EQ(Model().RoomCount(), 1);
}

TEST_F(ProjectLoad, MoreNodesThanTheLimitAreRefused)
{
    const QByteArray text = "<config>" + QByteArray("<a/>").repeated(kMaxProjectNodes) + "</config>";
    EXPECT_EQ(RefusalOf(text), ProjectRefusal::TooManyNodes);
}

// Several editors begin UTF-8 files with a byte-order mark; TinyXML's own file loading takes
// such a file, so the program does too, reading it as UTF-8 and saving it as every project.
TEST_F(ProjectLoad, AFileWithAByteOrderMarkIsReadAsUtf8AndSavedAsLatin1)
{
    LoadText("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<config>\n"
             "    <raum name=\"K\xC3\xBC"
             "che\" />\n</config>\n");
    ASSERT_EQ(Model().RoomCount(), 1);
    EXPECT_EQ(Model().Room(0).m_name, QString::fromUtf8("Küche"));
    EXPECT_EQ(Saved(), QByteArray("<?xml version=\"1.0\" ?>\n<config>\n    <raum name=\"K\xFC"
                                  "che\" />\n"
                                  "</config>\n"));
}

// An editor that puts the mark before Latin-1 text: read as UTF-8, "K\xFCche" would turn
// into "K?che" without a word. It is read byte for byte, says so, and saves as it loaded.
TEST_F(ProjectLoad, AByteOrderMarkBeforeLatin1TextIsReadByteForByteAndSaysSo)
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath("latin1.qvx");
    const QByteArray body("<config>\n    <raum name=\"K\xFC"
                          "che\" />\n</config>\n");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\xEF\xBB\xBF" + body);
    file.close();

    testing::internal::CaptureStderr();
    LoadFile(path);
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_EQ(Model().RoomCount(), 1);
    EXPECT_EQ(Model().Room(0).m_name, QString::fromUtf8("Küche"));
    EXPECT_EQ(Saved(), body);
    EXPECT_NE(said.find("latin1.qvx"), std::string::npos) << said;
    EXPECT_NE(said.find("Latin-1"), std::string::npos) << said;
}

// The room menu lists every room; a hand-made file may hold many more than the designer adds,
// up to the limit, and one beyond it is refused.
TEST_F(ProjectLoad, MoreRoomsThanTheLimitAreRefused)
{
    const auto rooms = [](int count) {
        return "<config>" + QByteArray("<raum name=\"r\" />").repeated(count) + "</config>";
    };
    EXPECT_EQ(RefusalOf(rooms(kMaxProjectRooms + 1)), ProjectRefusal::TooManyRooms);
    LoadText(rooms(kMaxProjectRooms));
    EXPECT_EQ(Model().RoomCount(), kMaxProjectRooms);
}

} // namespace
