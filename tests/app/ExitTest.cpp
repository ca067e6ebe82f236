#include "app/FileCommands.h"
#include "app/MainFrame.h"
#include "model/HouseModel.h"
#include "project/ProjectDocument.h"
#include "res/ResourceIds.h"
#include "tests/app/AppTestSupport.h"
#include "view/DesignerCommands.h"
#include "view/PlanView.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

const QString kSaveChanges = QStringLiteral("Wollen Sie die Änderungen speichern");
const QString kCannotSave = QStringLiteral("Datei kann nicht gespeichert werden!");
// Holds one room and no "Unbekannt1", the name whose presence in the file later proves a save.
const QByteArray kProject =
    "<?xml version=\"0.1\" standalone=\"no\" ?>\n<config>\n    <raum name=\"Bad\" />\n</config>\n";

// The three ways the shown project can go: the "Beenden" command, the window manager's close,
// and "Neu".
enum class Way
{
    Exit,
    Close,
    New
};

// Where the project was saved to, as a case sets it up.
enum class Target
{
    File,
    NoName,
    Unwritable
};

struct CExitCase
{
    const char* name;
    bool changed;
    std::optional<QMessageBox::StandardButton> answer; // none: no question expected
    Target target;
    bool goes;   // the project goes: the program quits, or "Neu" shows the empty project
    bool saved;  // the file holds the change afterwards
    bool failed; // the save failed and said so once
};

// The last three columns are goes, saved, failed. "YesFailing" reads: changed, answered Yes, save
// impossible, so the project stays, the file is unchanged and the failure message follows the
// question.
const CExitCase kCases[] = {
    {"Unchanged", false, std::nullopt, Target::File, true, false, false},
    {"YesSaves", true, QMessageBox::Yes, Target::File, true, true, false},
    {"YesWithoutANameCancelled", true, QMessageBox::Yes, Target::NoName, false, false, false},
    {"YesFailing", true, QMessageBox::Yes, Target::Unwritable, false, false, true},
    {"No", true, QMessageBox::No, Target::File, true, false, false},
    // Escape and closing the question answer Cancel too (the prompts' own test shows it).
    {"Cancel", true, QMessageBox::Cancel, Target::File, false, false, false},
};

// The parameter interface is mixed in by itself because AppTest already brings the test base
// class; TestWithParam would add a second one.
class ExitTable : public AppTest, public ::testing::WithParamInterface<std::tuple<Way, CExitCase>>
{
};

TEST_P(ExitTable, AsksOnlyAboutChangesAndLetsTheProjectGoOnlyWhenTheyAreSafeOrGivenUp)
{
    const auto& [way, c] = GetParam();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("haus.qvx"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kProject);
    }
    Document().SetFileName(path);
    CMainFrame frame(Model(), Document());
    frame.FileCommands().StartupLoad();
    ASSERT_EQ(Model().RoomCount(), 1);
    if (c.target == Target::NoName)
        Document().SetFileName(QString());
    if (c.target == Target::Unwritable)
        Document().SetFileName(folder.filePath(QStringLiteral("gone/haus.qvx")));
    frame.show();
    frame.OnEditMode();
    if (c.changed)
        frame.View().Designer().AddRoom();
    EXPECT_EQ(frame.isWindowModified(), c.changed);
    if (c.answer)
        m_prompts.messageAnswers.push_back(*c.answer);

    switch (way) {
    case Way::Exit:
        EXPECT_TRUE(frame.RunCommand(ID_FILE_EXIT));
        break;
    case Way::Close:
        frame.close();
        break;
    case Way::New:
        EXPECT_TRUE(frame.RunCommand(ID_FILE_NEW));
        break;
    }

    QStringList expected;
    if (c.answer)
        expected << kSaveChanges;
    if (c.failed)
        expected << kCannotSave;
    EXPECT_EQ(m_prompts.messages, expected);
    EXPECT_EQ(m_prompts.saveCalls, c.target == Target::NoName ? 1 : 0);
    if (way == Way::New) {
        EXPECT_EQ(Model().RoomCount(), c.goes ? 0 : 2);
        EXPECT_EQ(Document().GetFileName().isEmpty(), c.goes || c.target == Target::NoName);
        EXPECT_TRUE(frame.isVisible());
    } else {
        EXPECT_EQ(frame.isVisible(), !c.goes);
    }
    if (!c.goes) {
        EXPECT_TRUE(Document().IsModified()) << "the changes are still there";
        EXPECT_EQ(Model().RoomCount(), 2);
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().contains("Unbekannt1"), c.saved);
}

// Builds names such as "Neu_Cancel". The array follows the order of Way, whose value is the index;
// GoogleTest needs each name unique and made of letters, digits and underscores.
std::string CaseName(const ::testing::TestParamInfo<std::tuple<Way, CExitCase>>& info)
{
    const char* ways[] = {"Beenden", "WindowClose", "Neu"};
    return std::string(ways[int(std::get<0>(info.param))]) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Ways, ExitTable,
                         ::testing::Combine(::testing::Values(Way::Exit, Way::Close, Way::New),
                                            ::testing::ValuesIn(kCases)),
                         CaseName);

} // namespace
