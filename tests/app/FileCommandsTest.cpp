#include "app/FileCommands.h"
#include "app/MainFrame.h"
#include "app/PlanApp.h"
#include "res/ResourceIds.h"
#include "tests/app/AppTestSupport.h"
#include "view/DesignerCommands.h"
#include "view/PlanView.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

namespace {

const QString kCannotSave = QStringLiteral("Datei kann nicht gespeichert werden!");

// Gives empty bytes for a file that cannot be opened, so a "contains" check also fails when the
// save wrote nothing.
QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class FileCommandsTest : public AppTest
{
protected:
    // Names in the model's room order, so comparing two lists also catches rooms that changed
    // places.
    QStringList RoomNames()
    {
        QStringList names;
        CHouseModel& model = Model();
        for (int i = 0; i < model.RoomCount(); ++i)
            names << model.Room(i).m_name;
        return names;
    }

    // A copy of a fixture project in the test's own folder, free to be overwritten.
    QString CopyFixture(const QString& fixture, const QString& name)
    {
        // Any earlier file of that name is removed first because QFile::copy does not overwrite.
        // The copy takes over the fixture's permissions, which may be read-only, so owner write is
        // set explicitly.
        const QString path = m_folder.filePath(name);
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(TestDataPath(QStringLiteral("app/") + fixture), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }

    // The frame with the project at fileName (or none), as a start would load it.
    std::unique_ptr<CMainFrame> StartWith(const QString& fileName)
    {
        Document().SetFileName(fileName);
        auto frame = std::make_unique<CMainFrame>(Model(), Document());
        frame->FileCommands().StartupLoad();
        return frame;
    }

    QTemporaryDir m_folder;
};

TEST_F(FileCommandsTest, BothFileDialogsOfferProjectFilesFirstAndAllFilesSecond)
{
    auto frame = StartWith(QString());
    frame->RunCommand(ID_FILE_OPEN);
    const QStringList openFilters = m_prompts.lastFilters;
    frame->RunCommand(ID_FILE_SAVE_AS);
    EXPECT_EQ(m_prompts.openCalls, 1);
    EXPECT_EQ(m_prompts.saveCalls, 1);
    const QStringList expected{QStringLiteral("Quorvel Files:*.qvx (*.qvx)"),
                               QStringLiteral("All Files:*.* (*)")};
    EXPECT_EQ(openFilters, expected);
    EXPECT_EQ(m_prompts.lastFilters, expected);
    EXPECT_TRUE(m_prompts.messages.isEmpty()) << "a cancelled dialog does nothing";
}

TEST_F(FileCommandsTest, TheFileDialogsStartInTheDocumentsFolderOrHomeWithoutOne)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Only ever the test process's own home below the temporary folder.
    ASSERT_TRUE(documents.startsWith(QDir::tempPath() + QLatin1Char('/'))) << documents.toStdString();
    QDir(documents).removeRecursively();
    auto frame = StartWith(QString());
    frame->RunCommand(ID_FILE_OPEN);
    EXPECT_EQ(m_prompts.lastFolder, QDir::homePath());
    ASSERT_TRUE(QDir().mkpath(documents));
    frame->RunCommand(ID_FILE_SAVE_AS);
    EXPECT_EQ(m_prompts.lastFolder, documents);
    QDir(documents).removeRecursively();
}

TEST_F(FileCommandsTest, AStartWithADeletedLastFileShowsNoRoomsAndSaveCreatesItWithoutAsking)
{
    const QString path = m_folder.filePath(QStringLiteral("deleted.qvx"));
    auto frame = StartWith(path);
    EXPECT_EQ(Model().RoomCount(), 0);
    EXPECT_EQ(Document().GetFileName(), path);
    frame->RunCommand(ID_FILE_SAVE);
    EXPECT_EQ(m_prompts.saveCalls, 0);
    EXPECT_TRUE(m_prompts.messages.isEmpty());
    EXPECT_TRUE(ReadBytes(path).contains("config"));
}

TEST_F(FileCommandsTest, AnOpenThatFailsChangesNothingAndTheNextSaveGoesToTheCurrentFile)
{
    const QString current = CopyFixture(QStringLiteral("two-rooms.qvx"), QStringLiteral("current.qvx"));
    auto frame = StartWith(current);
    const QStringList before = RoomNames();
    ASSERT_EQ(before.size(), 2);
    for (const QString& bad :
         {TestDataPath(QStringLiteral("app/broken.qvx")), m_folder.filePath("missing.qvx")}) {
        m_prompts.openAnswers.push_back(bad);
        frame->RunCommand(ID_FILE_OPEN);
        EXPECT_EQ(RoomNames(), before) << bad.toStdString();
        EXPECT_EQ(Document().GetFileName(), current);
    }
    EXPECT_TRUE(m_prompts.messages.isEmpty());

    QFile::remove(current);
    frame->RunCommand(ID_FILE_SAVE);
    EXPECT_TRUE(ReadBytes(current).contains("Wohnen"));
}

TEST_F(FileCommandsTest, AGoodOpenReplacesTheRoomsAndIsTheFileTheNextStartOpens)
{
    const QString first = CopyFixture(QStringLiteral("one-room.qvx"), QStringLiteral("first.qvx"));
    const QString second = CopyFixture(QStringLiteral("two-rooms.qvx"), QStringLiteral("second.qvx"));
    StoreFileName(first);
    {
        CPlanApp app(Model());
        app.Startup();
        EXPECT_EQ(RoomNames(), QStringList{QStringLiteral("Bad")});
        Model().m_currentRoom = 0;
        m_prompts.openAnswers.push_back(second);
        app.MainFrame()->RunCommand(ID_FILE_OPEN);
        EXPECT_EQ(RoomNames(), (QStringList{QStringLiteral("Wohnen"), QStringLiteral("Küche")}));
        EXPECT_EQ(Model().m_currentRoom, 0);
        EXPECT_EQ(app.Document().GetFileName(), second);
    }
    EXPECT_EQ(StoredFileName(), second);

    FreshModel();
    CPlanApp next(Model());
    next.Startup();
    EXPECT_EQ(RoomNames().size(), 2);
}

TEST_F(FileCommandsTest, SaveAsMakesTheChosenFileTheCurrentProject)
{
    const QString old = CopyFixture(QStringLiteral("two-rooms.qvx"), QStringLiteral("old.qvx"));
    const QByteArray oldBytes = ReadBytes(old);
    const QString chosen = m_folder.filePath(QStringLiteral("chosen.qvx"));
    auto frame = StartWith(old);
    m_prompts.saveAnswers.push_back(chosen);
    frame->RunCommand(ID_FILE_SAVE_AS);
    EXPECT_EQ(Document().GetFileName(), chosen);
    ASSERT_TRUE(QFile::exists(chosen));

    // The next Save writes the chosen file again, without asking, and leaves the old one.
    QFile::remove(chosen);
    frame->RunCommand(ID_FILE_SAVE);
    EXPECT_EQ(m_prompts.saveCalls, 1);
    EXPECT_TRUE(QFile::exists(chosen));
    EXPECT_EQ(ReadBytes(old), oldBytes);
}

TEST_F(FileCommandsTest, AFirstSaveWithoutANameAsksOnceAndThenKeepsThatName)
{
    const QString chosen = m_folder.filePath(QStringLiteral("new.qvx"));
    auto frame = StartWith(QString());
    m_prompts.saveAnswers.push_back(chosen);
    frame->RunCommand(ID_FILE_SAVE);
    frame->RunCommand(ID_FILE_SAVE);
    EXPECT_EQ(m_prompts.saveCalls, 1);
    EXPECT_EQ(Document().GetFileName(), chosen);
    EXPECT_TRUE(QFile::exists(chosen));
}

TEST_F(FileCommandsTest, SavingIntoAMissingFolderShowsTheMessageOncePerAttempt)
{
    const QString current = CopyFixture(QStringLiteral("one-room.qvx"), QStringLiteral("current.qvx"));
    const QString unreachable = m_folder.filePath(QStringLiteral("missing/deeper/project.qvx"));
    auto frame = StartWith(current);
    m_prompts.saveAnswers = {unreachable, unreachable};
    frame->RunCommand(ID_FILE_SAVE_AS);
    EXPECT_EQ(m_prompts.messages, QStringList{kCannotSave});
    frame->RunCommand(ID_FILE_SAVE_AS);
    EXPECT_EQ(m_prompts.messages, (QStringList{kCannotSave, kCannotSave}));
    EXPECT_EQ(Document().GetFileName(), current) << "a failed Save As keeps the current file";
    EXPECT_FALSE(QDir(m_folder.filePath(QStringLiteral("missing"))).exists());
}

// Caps the size of files this process may write, as a full disk would: a write that crosses
// the cap comes back short or fails, just as on a disk that fills up half way.
class CFileSizeCap
{
public:
    // By default SIGXFSZ ends the process when a write passes the cap. It is ignored before the
    // cap is set, so that the write reports an error instead. Only the soft limit is lowered; the
    // hard limit stays, which lets the destructor raise the soft one again.
    explicit CFileSizeCap(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit capped = m_saved;
        capped.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &capped);
    }
    // Lifts the cap before the old handler returns, so no write can meet the cap with the signal
    // active. The cap holds for the whole process, so the object should live only as long as the
    // saves it is meant for.
    ~CFileSizeCap()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_saved{};
    void (*m_oldHandler)(int) = nullptr;
};

TEST_F(FileCommandsTest, SavingOntoAFullDiskShowsTheMessageAndLeavesTheOldFileIntact)
{
    const QString path = CopyFixture(QStringLiteral("two-rooms.qvx"), QStringLiteral("full.qvx"));
    auto frame = StartWith(path);
    // The file on disk is the small project; the one in memory needs far more room.
    QFile::remove(path);
    QFile::copy(TestDataPath(QStringLiteral("app/one-room.qvx")), path);
    const QByteArray oldBytes = ReadBytes(path);
    {
        CFileSizeCap cap(200);
        frame->RunCommand(ID_FILE_SAVE);
        EXPECT_EQ(m_prompts.messages, QStringList{kCannotSave});
        frame->RunCommand(ID_FILE_SAVE);
        EXPECT_EQ(m_prompts.messages, (QStringList{kCannotSave, kCannotSave}));
    }
    EXPECT_EQ(ReadBytes(path), oldBytes);
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("full.qvx")})
        << "no temporary file is left behind";
}

TEST_F(FileCommandsTest, ExitWithJaSavesTheEditedProjectToTheCurrentFile)
{
    const QString path = CopyFixture(QStringLiteral("two-rooms.qvx"), QStringLiteral("edited.qvx"));
    auto frame = StartWith(path);
    frame->show();
    frame->OnEditMode();
    const std::shared_ptr<CActor> actor = Model().Room(0).Actors().front();
    frame->View().Designer().MoveActorBy(actor, 77 - actor->m_x, 0, 0);
    QFile::remove(path);
    m_prompts.messageAnswers.push_back(QMessageBox::Yes);
    frame->RunCommand(ID_FILE_EXIT);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(m_prompts.saveCalls, 0);
    EXPECT_TRUE(ReadBytes(path).contains("x=\"77\"")) << "the moved actor is written with its new place";
}

} // namespace
