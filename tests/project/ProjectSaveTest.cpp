/*
 * Checks what reaches the disk when a project is saved, and that a load brings the same project
 * back. Tests change the model and its elements through the document, then either call Save on a
 * path in a temporary folder or rewrite the actors and serialize in memory. Actor fields live in
 * the model until WriteAllActors or Save copies them into the elements, so a test that skips Save
 * calls WriteAllActors itself when it depends on them. Failing saves must return false and leave
 * an earlier file untouched.
 */
#include "tests/project/ProjectTestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

namespace {

using ProjectSave = ProjectTest;

TEST_F(ProjectSave, TheDefaultDocumentSavesAsTheDeclarationAndAnEmptyConfig)
{
    EXPECT_EQ(Saved(), QByteArray("<?xml version=\"0.1\" standalone=\"no\" ?>\n<config />\n"));
}

TEST_F(ProjectSave, ARoomWithOneInsertedSwitchSavesInTheLibraryLayout)
{
    m_document.AddRoom();
    CRoom& room = *Model().CurrentRoom();
    std::shared_ptr<CActor> actor = Model().AppendActor(room, 40, 60);
    actor->SetFrameField(kFrameSystem, 2); // the object dialog's default system
    m_document.AddActorElement(room, *actor);

    QTemporaryDir folder;
    const QString path = folder.filePath("house.qvx");
    ASSERT_TRUE(m_document.Save(path));
    EXPECT_EQ(ReadAll(path), ReadAll(TestDataPath("project/example.qvx")));
}

TEST_F(ProjectSave, AFileInTheLibraryLayoutLoadsAndSavesByteForByte)
{
    const QByteArray original = ReadAll(TestDataPath("project/example.qvx"));
    LoadText(original);
    // Rewriting the actors from the model before serializing shows that the rewrite itself changes
    // no byte either.
    m_document.WriteAllActors();
    EXPECT_EQ(Saved(), original);
}

// Every text must read back as it was written, "&#x" included: the escape of a literal "&#x41;"
// must not turn into "A" on the next load.
TEST_F(ProjectSave, EveryTextReadsBackAsWritten)
{
    const QString texts[] = {
        QStringLiteral("a&#x41;b"),
        QStringLiteral("Licht & \"Bad\""),
        QStringLiteral("it's <b>"),
        QString::fromUtf8("Küche ÿ é"),
        QStringLiteral("tab\there"),
        QString(200, QLatin1Char('x')),
        QStringLiteral("/very/") + QString(300, QLatin1Char('p')) + QStringLiteral("/bild.bmp"),
    };
    m_document.AddRoom();
    CRoom& room = *Model().CurrentRoom();
    // Each pass overwrites the name and background of the one room, which therefore ends with the
    // last text, while each text gets an actor of its own.
    for (const QString& text : texts) {
        room.m_name = text;
        m_document.SetName(room);
        m_document.SetBackground(room, text);
        auto actor = Model().AppendActor(room, 1, 2);
        actor->m_name = text;
        actor->m_ip = text;
        m_document.AddActorElement(room, *actor);
        // Set after AddActorElement, because that call empties the picture paths. WriteAllActors
        // below carries the path into the element.
        actor->m_picturePath[5] = text;
    }
    m_document.WriteAllActors();
    const QByteArray saved = Saved();
    // The ampersand itself is escaped, so a&#x41;b is stored as a&amp;#x41;b and the parser finds
    // no character reference in it.
    EXPECT_TRUE(saved.contains("a&amp;#x41;b"));
    LoadText(saved);
    const CRoom& loaded = Model().Room(0);
    EXPECT_EQ(loaded.m_name, texts[std::size(texts) - 1]);
    EXPECT_EQ(loaded.m_backgroundPath, texts[std::size(texts) - 1]);
    ASSERT_EQ(loaded.Actors().size(), std::size(texts));
    for (size_t i = 0; i < std::size(texts); ++i) {
        EXPECT_EQ(loaded.Actors()[i]->m_name, texts[i]) << i;
        EXPECT_EQ(loaded.Actors()[i]->m_ip, texts[i]) << i;
        EXPECT_EQ(loaded.Actors()[i]->m_picturePath[5], texts[i]) << i;
    }
}

TEST_F(ProjectSave, CharactersBeyondLatinOneAreWrittenAsQuestionMarksAndNothingIsCut)
{
    m_document.AddRoom();
    CRoom& room = *Model().CurrentRoom();
    // Ā and € lie above U+00FF. Each turns into a single question mark, and the text after them
    // must still be there.
    room.m_name = QString::fromUtf8("Ā-Raum € Ende");
    m_document.SetName(room);
    LoadText(Saved());
    EXPECT_EQ(Model().Room(0).m_name, "?-Raum ? Ende");
}

TEST_F(ProjectSave, AFolderThatDoesNotExistFailsTheSave)
{
    QTemporaryDir folder;
    // Three ways to fail: the parent folder is missing, the path is itself a folder, and the path
    // is empty.
    EXPECT_FALSE(m_document.Save(folder.filePath("missing/house.qvx")));
    EXPECT_FALSE(m_document.Save(folder.path()));
    EXPECT_FALSE(m_document.Save(QString()));
}

// A disk that fills up halfway used to leave a cut file behind while the save reported success.
TEST_F(ProjectSave, AWriteThatFailsHalfwayLeavesThePreviousFileAsItWas)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("house.qvx");
    const QByteArray previous = "<config><raum name=\"old\" /></config>";
    ASSERT_TRUE(WriteAll(path, previous));
    m_document.AddRoom();
    for (int i = 0; i < 2000; ++i)
        m_document.AddActorElement(*Model().CurrentRoom(),
                                   *Model().AppendActor(*Model().CurrentRoom(), i, i));

    // A file size limit makes the write come up short, as a full disk would.
    std::signal(SIGXFSZ, SIG_IGN);
    // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write returns an error that Save can report.
    rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    // Only the soft limit drops, so the old value can be restored without privileges. The 2000
    // actors need far more than 4096 bytes.
    limited.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool ok = m_document.Save(path);
    // Restored before the expectations, so that the limit cannot disturb later writes of this
    // process.
    setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_FALSE(ok);
    EXPECT_EQ(ReadAll(path), previous);
    // The old file must be the only one in the folder: a failed save may not leave a partial or
    // temporary file beside it.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"house.qvx"});
}

TEST_F(ProjectSave, SavingRewritesEveryActorFirst)
{
    LoadFile(TestDataPath("project/example.qvx"));
    CActor& actor = *Model().Room(0).Actors()[0];
    // Only the model fields change here. The new position gets into the file because Save rewrites
    // the actor elements before writing.
    actor.m_x = 123;
    actor.m_y = -4;
    QTemporaryDir folder;
    const QString path = folder.filePath("house.qvx");
    ASSERT_TRUE(m_document.Save(path));
    LoadFile(path);
    EXPECT_EQ(Model().Room(0).Actors()[0]->m_x, 123);
    EXPECT_EQ(Model().Room(0).Actors()[0]->m_y, -4);
}

// The largest project a person would build in the designer: every room there is, many actors
// in each, and every name and picture path long. It must save within the limits a load sets
// and load again as it was.
TEST_F(ProjectSave, TheLargestDesignerProjectSavesAndLoadsAgain)
{
    constexpr int kRooms = 20;
    // 20 rooms of 150 actors make 3000 actors. Each has a position, a q40actor and six picture
    // elements, so with its own element it adds nine, 27000 in all.
    constexpr int kActorsPerRoom = 150;
    const QString longText = QString(200, QLatin1Char('n'));
    const QString longPath = QStringLiteral("/") + QString(195, QLatin1Char('p')) + QStringLiteral(".bmp");
    for (int r = 0; r < kRooms; ++r) {
        m_document.AddRoom();
        CRoom& room = *Model().CurrentRoom();
        room.m_name = longText;
        m_document.SetName(room);
        m_document.SetBackground(room, longPath);
        for (int a = 0; a < kActorsPerRoom; ++a) {
            auto actor = Model().AppendActor(room, a, r);
            actor->m_name = longText;
            m_document.AddActorElement(room, *actor);
            // The paths are filled in after AddActorElement, which would otherwise clear them.
            for (QString& picture : actor->m_picturePath)
                picture = longPath;
        }
    }
    QTemporaryDir folder;
    const QString path = folder.filePath("house.qvx");
    ASSERT_TRUE(m_document.Save(path));
    const QByteArray saved = ReadAll(path);

    LoadFile(path);
    ASSERT_EQ(Model().RoomCount(), kRooms);
    for (int r = 0; r < kRooms; ++r) {
        ASSERT_EQ(Model().Room(r).Actors().size(), std::size_t(kActorsPerRoom)) << r;
        EXPECT_EQ(Model().Room(r).Actors().back()->m_name, longText) << r;
    }
    EXPECT_EQ(Saved(), saved);
}

} // namespace
