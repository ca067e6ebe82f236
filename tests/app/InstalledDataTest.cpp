#include "app/ExampleCopy.h"
#include "app/FileCommands.h"
#include "app/MainFrame.h"
#include "project/ProjectDocument.h"
#include "res/ResourceIds.h"
#include "tests/app/AppTestSupport.h"
#include "view/DesignerCommands.h"
#include "view/PlanView.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <map>

namespace {

// A package's data folder with the example house and one more project, and the user's copy
// not made yet. The files keep their write bits: the tests run as root too, whom the bits
// would not stop, so nothing but the program's own rule may keep them as installed.
class InstalledDataTest : public AppTest
{
public:
    using AppTest::Document;
    using AppTest::m_prompts;

    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(m_root.isValid());
        m_places.m_installedData = m_root.filePath(QStringLiteral("share/quorvel-mobile"));
        m_places.m_installed = m_places.m_installedData + QStringLiteral("/examples/Beispielhaus.qvx");
        m_places.m_copy = m_root.filePath(QStringLiteral("home/QuorvelMobile/Beispielhaus.qvx"));
        m_other = m_places.m_installedData + QStringLiteral("/other.qvx");
        QDir().mkpath(m_places.m_installedData + QStringLiteral("/examples"));
        Write(m_places.m_installed, "<config>\n    <raum name=\"Beispiel\" />\n</config>\n");
        Write(m_other, "<config>\n    <raum name=\"Anderes\" />\n</config>\n");
        m_installedBefore = Installed();
        m_frame = std::make_unique<CMainFrame>(Model(), Document());
        m_frame->FileCommands().SetExamplePlaces(m_places);
    }

    void TearDown() override { m_frame.reset(); }

    static void Write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
    }

    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Every file below the data folder with its bytes.
    std::map<QString, QByteArray> Installed() const
    {
        std::map<QString, QByteArray> files;
        QDirIterator it(m_places.m_installedData, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files[path] = Read(path);
        }
        return files;
    }

    // A change to save: a new room.
    void Change() { m_frame->View().Designer().AddRoom(); }

    QTemporaryDir m_root;
    CExamplePlaces m_places;
    QString m_other;
    std::map<QString, QByteArray> m_installedBefore;
    std::unique_ptr<CMainFrame> m_frame;
};

struct CInstalledCase
{
    const char* name;
    std::function<void(InstalledDataTest&)> act;
    std::function<void(InstalledDataTest&)> check;
};

void PrintTo(const CInstalledCase& c, std::ostream* os)
{
    *os << c.name;
}

const CInstalledCase kInstalledCases[] = {
    {"OpeningTheExampleOpensTheUsersCopyWhichSaveWrites",
     [](InstalledDataTest& t) {
         t.m_prompts.openAnswers.push_back(t.m_places.m_installed);
         t.m_frame->RunCommand(ID_FILE_OPEN);
         t.Change();
         t.m_frame->RunCommand(ID_FILE_SAVE);
     },
     [](InstalledDataTest& t) {
         EXPECT_EQ(t.Document().GetFileName(), t.m_places.m_copy);
         EXPECT_TRUE(t.Read(t.m_places.m_copy).contains("Unbekannt1"));
         EXPECT_EQ(t.m_prompts.saveCalls, 0);
         ASSERT_EQ(t.m_prompts.messages.size(), 1);
         EXPECT_TRUE(t.m_prompts.messages[0].contains(t.m_places.m_copy));
     }},
    {"OpeningTheExampleThroughALinkOpensTheCopyToo",
     [](InstalledDataTest& t) {
         const QString link = t.m_root.filePath(QStringLiteral("link.qvx"));
         ASSERT_TRUE(QFile::link(t.m_places.m_installed, link));
         t.m_prompts.openAnswers.push_back(link);
         t.m_frame->RunCommand(ID_FILE_OPEN);
         t.Change();
         t.m_frame->RunCommand(ID_FILE_SAVE);
     },
     [](InstalledDataTest& t) { EXPECT_EQ(t.Document().GetFileName(), t.m_places.m_copy); }},
    {"SavingAnotherInstalledProjectAsksForAName",
     [](InstalledDataTest& t) {
         t.m_prompts.openAnswers.push_back(t.m_other);
         t.m_frame->RunCommand(ID_FILE_OPEN);
         t.Change();
         t.m_frame->RunCommand(ID_FILE_SAVE);
     },
     [](InstalledDataTest& t) {
         EXPECT_EQ(t.Document().GetFileName(), t.m_other) << "it opens as it is";
         EXPECT_EQ(t.m_prompts.saveCalls, 1);
         EXPECT_TRUE(t.Document().IsModified()) << "cancelled: the change stays unsaved";
     }},
    {"SaveAsOntoTheExampleAsksAgain",
     [](InstalledDataTest& t) {
         t.Change();
         t.m_prompts.saveAnswers = {t.m_places.m_installed, t.m_root.filePath(QStringLiteral("mine.qvx"))};
         t.m_frame->RunCommand(ID_FILE_SAVE_AS);
     },
     [](InstalledDataTest& t) {
         EXPECT_EQ(t.m_prompts.saveCalls, 2);
         EXPECT_EQ(t.m_prompts.messages.size(), 1);
         EXPECT_EQ(t.Document().GetFileName(), t.m_root.filePath(QStringLiteral("mine.qvx")));
         EXPECT_FALSE(t.Document().IsModified());
     }},
    {"SaveAsToANewNameInTheDataFolderIsRefused",
     [](InstalledDataTest& t) {
         t.Change();
         t.m_prompts.saveAnswers = {t.m_places.m_installedData + QStringLiteral("/examples/../neu.qvx")};
         t.m_frame->RunCommand(ID_FILE_SAVE_AS);
     },
     [](InstalledDataTest& t) {
         EXPECT_EQ(t.m_prompts.messages.size(), 1);
         EXPECT_TRUE(t.Document().GetFileName().isEmpty());
     }},
    {"TheCommandLineNamingTheExampleOpensTheCopy",
     [](InstalledDataTest& t) {
         t.m_frame->FileCommands().StartupLoad(t.m_places.m_installed);
         t.Change();
         t.m_frame->RunCommand(ID_FILE_SAVE);
     },
     [](InstalledDataTest& t) {
         EXPECT_EQ(t.Document().GetFileName(), t.m_places.m_copy);
         EXPECT_TRUE(t.Read(t.m_places.m_copy).contains("Unbekannt1"));
     }},
    {"TheLastProjectBeingTheExampleOpensTheCopy",
     [](InstalledDataTest& t) {
         t.Document().SetFileName(t.m_places.m_installed);
         t.m_frame->FileCommands().StartupLoad();
         t.Change();
         t.m_frame->RunCommand(ID_FILE_SAVE);
     },
     [](InstalledDataTest& t) {
         EXPECT_EQ(t.Document().GetFileName(), t.m_places.m_copy);
         EXPECT_TRUE(t.Read(t.m_places.m_copy).contains("Unbekannt1"));
     }},
};

class InstalledDataCase : public InstalledDataTest, public ::testing::WithParamInterface<CInstalledCase>
{
};

TEST_P(InstalledDataCase, LeavesEveryInstalledFileAsItWas)
{
    GetParam().act(*this);
    GetParam().check(*this);
    EXPECT_EQ(Installed(), m_installedBefore);
}

INSTANTIATE_TEST_SUITE_P(Saves, InstalledDataCase, ::testing::ValuesIn(kInstalledCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InstalledData, APathBelowTheDataFolderCountsHoweverItIsSpelt)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    CExamplePlaces places;
    places.m_installedData = root.filePath(QStringLiteral("share/quorvel-mobile"));
    QDir().mkpath(places.m_installedData);
    QFile::link(places.m_installedData, root.filePath(QStringLiteral("alias")));
    struct Case
    {
        const char* path;
        bool below;
    };
    const Case cases[] = {
        {"share/quorvel-mobile/a.qvx", true},
        {"share/quorvel-mobile/new/deeper/a.qvx", true},
        {"share//quorvel-mobile/./a.qvx", true},
        {"alias/a.qvx", true},
        {"share/quorvel-mobile/../a.qvx", false},
        {"share/quorvel-mobile-other/a.qvx", false},
        {"share/a.qvx", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsBelowInstalledData(root.filePath(QString::fromLatin1(c.path)), places), c.below)
            << c.path;
}

} // namespace
