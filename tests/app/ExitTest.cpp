#include "app/FileCommands.h"
#include "app/MainFrame.h"
#include "res/ResourceIds.h"
#include "tests/app/AppTestSupport.h"
#include "view/PlanView.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kSaveChanges = QStringLiteral("Wollen Sie die Änderungen speichern");

// The two ways out: the "Beenden" command and the window manager's close.
struct Way
{
    const char* name;
    bool exitCommand;
};

void PrintTo(const Way& way, std::ostream* out)
{
    *out << way.name;
}

class ExitTest : public AppTest, public ::testing::WithParamInterface<Way>
{
protected:
    void Leave(CMainFrame& frame)
    {
        if (GetParam().exitCommand)
            EXPECT_TRUE(frame.RouteCommand(ID_FILE_EXIT));
        else
            EXPECT_TRUE(frame.close());
        EXPECT_FALSE(frame.isVisible());
    }
};

TEST_P(ExitTest, WithoutEverEnteringEditModeNothingIsAsked)
{
    CMainFrame frame(Model(), Document());
    frame.show();
    Leave(frame);
    EXPECT_TRUE(m_prompts.messages.isEmpty());
    EXPECT_EQ(m_prompts.saveCalls, 0);
}

TEST_P(ExitTest, AfterEditModeWasOnAndOffItAsksOnceAndCancelQuitsWithoutWriting)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("never.qvx"));
    Model().SetFileName(path);
    CMainFrame frame(Model(), Document());
    frame.FileCommands().StartupLoad();
    frame.show();
    frame.OnEditMode();
    frame.OnEditMode();
    m_prompts.messageAnswers.push_back(QMessageBox::Cancel);
    Leave(frame);
    EXPECT_EQ(m_prompts.messages, QStringList{kSaveChanges});
    EXPECT_FALSE(QFile::exists(path));
}

TEST_P(ExitTest, OkWithoutAFileNameAsksForOneAndACancelledDialogStillQuits)
{
    CMainFrame frame(Model(), Document());
    frame.show();
    frame.OnEditMode();
    m_prompts.messageAnswers.push_back(QMessageBox::Ok);
    Leave(frame);
    EXPECT_EQ(m_prompts.messages, QStringList{kSaveChanges});
    EXPECT_EQ(m_prompts.saveCalls, 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, ExitTest, ::testing::Values(Way{"Beenden", true}, Way{"WindowClose", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
