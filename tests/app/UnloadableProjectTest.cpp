// A project file that is there but does not load must never be replaced by the empty project
// shown in its place; a file that is not there (a first start) is no news.

#include "app/FileCommands.h"
#include "app/MainFrame.h"
#include "app/PlanApp.h"
#include "res/ResourceIds.h"
#include "tests/app/AppTestSupport.h"
#include "view/DesignerCommands.h"
#include "view/PlanView.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

class UnloadableProject : public AppTest
{
protected:
    // Gives a private copy of the broken project, so a save that did overwrite it would show in
    // its bytes and leave the test data alone.
    QString Broken()
    {
        const QString path = m_folder.filePath(QStringLiteral("haus.qvx"));
        // QFile::copy() refuses to replace an existing file.
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(TestDataPath(QStringLiteral("app/broken.qvx")), path));
        // The copy inherits the permissions of its source; from a read-only one it could not be
        // overwritten, and finding it unchanged would prove nothing.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }
    static QByteArray Bytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static QString Named(const QString& path)
    {
        // The path has to appear with the platform's separators, as the message shows it.
        return QStringLiteral("Datei kann nicht geladen werden:\n") + QDir::toNativeSeparators(path);
    }

    QTemporaryDir m_folder;
};

TEST_F(UnloadableProject, AtStartUpIsNamedOnceAndALaterSaveAsksForANameInsteadOfOverwritingIt)
{
    const QString path = Broken();
    const QByteArray before = Bytes(path);
    Document().SetFileName(path);
    CMainFrame frame(Model(), Document());
    frame.FileCommands().StartupLoad();
    EXPECT_EQ(m_prompts.messages, QStringList{Named(path)});
    EXPECT_EQ(Model().RoomCount(), 0) << "the empty project is shown";

    frame.RunCommand(ID_FILE_SAVE);
    EXPECT_EQ(m_prompts.saveCalls, 1);
    // Beenden with a change and "Ja" goes the same way.
    frame.show();
    frame.OnEditMode();
    frame.View().Designer().AddRoom();
    m_prompts.messageAnswers.push_back(QMessageBox::Yes);
    frame.RunCommand(ID_FILE_EXIT);
    EXPECT_EQ(m_prompts.saveCalls, 2);
    EXPECT_TRUE(frame.isVisible()) << "the name was not given, so nothing was saved";
    EXPECT_EQ(Bytes(path), before);

    // A name given is the project's file from then on.
    const QString other = m_folder.filePath(QStringLiteral("neu.qvx"));
    m_prompts.saveAnswers.push_back(other);
    frame.RunCommand(ID_FILE_SAVE);
    EXPECT_EQ(Document().GetFileName(), other);
    frame.RunCommand(ID_FILE_SAVE);
    EXPECT_EQ(m_prompts.saveCalls, 3);
    EXPECT_EQ(Bytes(path), before);
}

TEST_F(UnloadableProject, AMissingFileIsNoNewsAndSaveCreatesIt)
{
    const QString path = m_folder.filePath(QStringLiteral("erst.qvx"));
    Document().SetFileName(path);
    CMainFrame frame(Model(), Document());
    frame.FileCommands().StartupLoad();
    EXPECT_TRUE(m_prompts.messages.isEmpty());
    frame.RunCommand(ID_FILE_SAVE);
    EXPECT_EQ(m_prompts.saveCalls, 0);
    EXPECT_TRUE(QFile::exists(path));
}

TEST_F(UnloadableProject, OnTheCommandLineIsNamedAndTheLastProjectOpensInstead)
{
    const QString path = Broken();
    const QString last = TestDataPath(QStringLiteral("app/one-room.qvx"));
    StoreFileName(last);
    FreshModel();
    {
        CPlanApp app(Model(), path);
        app.Startup();
        EXPECT_EQ(m_prompts.messages.value(0), Named(path));
        EXPECT_EQ(Model().RoomCount(), 1);
        EXPECT_EQ(app.Document().GetFileName(), last);
    }
}

// The same file on the command line and as the last project is one file: one message.
TEST_F(UnloadableProject, NamedOnTheCommandLineAndAsTheLastProjectIsReportedOnce)
{
    const QString path = Broken();
    StoreFileName(path);
    FreshModel();
    {
        CPlanApp app(Model(), QDir(m_folder.path()).filePath(QStringLiteral("./haus.qvx")));
        app.Startup();
        EXPECT_EQ(m_prompts.messages, QStringList{Named(path)});
        EXPECT_EQ(Model().RoomCount(), 0);
    }
}

// A name whose bytes are no text in the system's encoding (a Latin-1 "ü" on a UTF-8 system)
// reaches the program with a replacement character; it is not taken for a missing file.
TEST_F(UnloadableProject, ACommandLineNameTheSystemCannotReadIsNamed)
{
    const QByteArray local = QFile::encodeName(m_folder.path()) + "/K\xFC"
                                                                  "che.qvx";
    std::FILE* file = std::fopen(local.constData(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("<config><raum name=\"a\" /></config>", file);
    std::fclose(file);
    const QString argument = QFile::decodeName(local);
    FreshModel();
    {
        CPlanApp app(Model(), argument);
        app.Startup();
        ASSERT_EQ(m_prompts.messages.size(), 1);
        EXPECT_EQ(m_prompts.messages.front(), Named(argument));
    }
}

} // namespace
