// The file commands of the plan under bad files and failing disks: an "Öffnen" of a hostile
// file leaves the shown project exactly as it was, and a "Speichern" that cannot finish says
// so and leaves the previous file byte for byte.
#include "tests/support/HostileFiles.h"
#include "tests/support/MountedFolder.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestProject.h"

#include "app/FileCommands.h"
#include "app/MainFrame.h"
#include "project/ProjectFile.h"
#include "res/ResourceIds.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kCannotSave = QStringLiteral("Datei kann nicht gespeichert werden!");

const QByteArray kProject = "<?xml version=\"0.1\" standalone=\"no\" ?>\n<config>\n"
                            "    <raum name=\"Wohnen\">\n        <schalter name=\"Licht\">\n"
                            "            <position x=\"40\" y=\"60\" />\n        </schalter>\n    </raum>\n"
                            "    <raum name=\"Keller\" />\n</config>\n";

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(cannot be read)");
}

// The main frame started with kProject as its file; its file commands are the ones tested.
class FileCommandFault : public ::testing::Test, protected CTestProject
{
protected:
    void SetUp() override
    {
        m_path = m_scratch.Write("haus.qvx", kProject);
        m_document.SetFileName(m_path);
        m_frame = std::make_unique<CMainFrame>(m_model, m_document);
        m_frame->FileCommands().StartupLoad();
        ASSERT_EQ(m_model.RoomCount(), 2);
    }

    void TearDown() override { m_frame.reset(); }

    CScratchDir m_scratch;
    CScriptedPrompts m_prompts;
    QString m_path;
    std::unique_ptr<CMainFrame> m_frame;
};

struct CHostileOpen
{
    const char* name;
    std::function<QString(const CScratchDir&)> make;
};

void PrintTo(const CHostileOpen& row, std::ostream* out)
{
    *out << row.name;
}

const CHostileOpen kHostileOpens[] = {
    {"NotWellFormed",
     [](const CScratchDir& d) { return d.Write("bad.qvx", kProject.left(kProject.size() / 2)); }},
    {"NoConfigElement",
     [](const CScratchDir& d) { return d.Write("noconfig.qvx", "<?xml version=\"1.0\" ?><raum />"); }},
    {"NestedAHundredThousandLevels",
     [](const CScratchDir& d) { return d.WriteLarge("deep.qvx", "<config>", 300000, "<a>", "</config>"); }},
    {"FiftyMebibytesOfAttributes",
     [](const CScratchDir& d) {
         return d.WriteLarge("big.qvx", "<config><raum name=\"a\"", 50ll * 1024 * 1024,
                             " a=\"" + QByteArray(1019, 'x') + "\"", " /></config>");
     }},
    {"NulBytes", [](const CScratchDir& d) { return d.Write("nul.qvx", QByteArray(64, '\0')); }},
    {"ADirectory", [](const CScratchDir& d) { return d.MakeDir("folder.qvx"); }},
    {"AFifo", [](const CScratchDir& d) { return d.MakeFifo("pipe.qvx"); }},
    {"DevZero", [](const CScratchDir&) { return QStringLiteral("/dev/zero"); }},
};

class HostileOpen : public FileCommandFault, public ::testing::WithParamInterface<CHostileOpen>
{
};

TEST_P(HostileOpen, LeavesTheShownProjectItsDocumentAndItsFileNameAsTheyWere)
{
    CHouseModel& model = m_model;
    const std::vector<std::shared_ptr<CRoom>> rooms = model.Rooms();
    // The XML document is the same while the rooms still point into the elements they had.
    const TiXmlElement* document = model.Room(0).m_element;
    const QByteArray documentBytes = m_document.Serialize();
    model.m_currentRoom = 1;

    m_prompts.openAnswers.push_back(GetParam().make(m_scratch));
    RunOrEndWithin(10, [&] { EXPECT_TRUE(m_frame->RunCommand(ID_FILE_OPEN)); });

    EXPECT_EQ(m_prompts.openCalls, 1);
    EXPECT_EQ(model.Rooms(), rooms) << "the rooms were replaced";
    EXPECT_EQ(model.m_currentRoom, 1);
    ASSERT_EQ(model.Room(0).m_element, document);
    EXPECT_EQ(m_document.Serialize(), documentBytes);
    EXPECT_EQ(m_document.GetFileName(), m_path);
    EXPECT_TRUE(m_prompts.messages.isEmpty()) << "a failed open shows nothing";

    // The project is still whole: it saves to its file as before.
    EXPECT_TRUE(m_frame->RunCommand(ID_FILE_SAVE));
    EXPECT_TRUE(m_prompts.messages.isEmpty());
    EXPECT_EQ(ReadAll(m_path), m_document.Serialize());
    EXPECT_TRUE(ReadAll(m_path).contains("<raum name=\"Wohnen\">"));
}

INSTANTIATE_TEST_SUITE_P(Files, HostileOpen, ::testing::ValuesIn(kHostileOpens),
                         [](const auto& info) { return std::string(info.param.name); });

// "Speichern unter" into a folder root cannot write to (a read-only bind mount) and onto a
// full disk: the message is shown once per attempt and the file there stays as it was.
TEST_F(FileCommandFault, SavingWhereItCannotFinishShowsTheMessageAndKeepsThePreviousFile)
{
    const QString source = m_scratch.MakeDir("source");
    const QString inReadOnly = source + QStringLiteral("/alt.qvx");
    QFile::copy(m_path, inReadOnly);
    CMountedFolder readOnly = CMountedFolder::ReadOnlyView(source, m_scratch.Path("readonly"));
    CMountedFolder full = CMountedFolder::SmallTmpfs(m_scratch.Path("full"), 64);
    if (!readOnly.Mounted() || !full.Mounted())
        GTEST_SKIP() << "save fault test skipped: " << readOnly.Reason().toStdString() << " "
                     << full.Reason().toStdString();
    const QString onFullDisk = full.Path() + QStringLiteral("/alt.qvx");
    QFile::copy(m_path, onFullDisk);
    ASSERT_FALSE(FillFileSystem(full.Path(), 0).isEmpty());
    // A project larger than a full disk could ever take.
    m_model.Room(0).m_name = QString(100000, QLatin1Char('x'));
    m_document.SetName(m_model.Room(0));

    for (const QString& target : {readOnly.Path() + QStringLiteral("/alt.qvx"), onFullDisk}) {
        m_prompts.messages.clear();
        m_prompts.saveAnswers.push_back(target);
        EXPECT_TRUE(m_frame->RunCommand(ID_FILE_SAVE_AS));
        EXPECT_EQ(m_prompts.messages, QStringList{kCannotSave}) << target.toStdString();
        EXPECT_EQ(ReadAll(target), kProject) << target.toStdString();
        EXPECT_EQ(m_document.GetFileName(), m_path) << "a failed save keeps the file name";
    }
    EXPECT_EQ(ReadAll(inReadOnly), kProject);
}

// A project the next start would refuse must not replace the user's file: a room name that
// makes the saved file larger than a project file may be fails the save with the message.
TEST_F(FileCommandFault, ASaveThatWouldNotLoadAgainShowsTheMessageAndKeepsTheFile)
{
    m_model.Room(0).m_name = QString(int(kMaxProjectFileSize), QLatin1Char('x'));
    m_document.SetName(m_model.Room(0));

    EXPECT_TRUE(m_frame->RunCommand(ID_FILE_SAVE));
    EXPECT_EQ(m_prompts.messages, QStringList{kCannotSave});
    EXPECT_EQ(ReadAll(m_path), kProject);
    EXPECT_EQ(m_document.GetFileName(), m_path);
}

} // namespace
