#include "app/MainFrame.h"
#include "app/PlanApp.h"
#include "dialogs/ControlId.h"
#include "res/ResourceIds.h"
#include "tests/app/AppTestSupport.h"
#include "view/PlanView.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>

namespace {

class StartupTest : public AppTest
{
};

TEST_F(StartupTest, AFirstStartShowsTheEmptyProjectThenTheConnectDialogWithAnEmptyField)
{
    bool frameShown = false;
    int rooms = -1;
    QString field = QStringLiteral("unset");
    m_prompts.dialogScripts.push_back([&](QDialog& dialog) {
        CHouseModel& model = CHouseModel::Instance();
        frameShown = dialog.parentWidget() && dialog.parentWidget()->isVisible();
        rooms = model.RoomCount();
        field = FindControl<QLineEdit>(dialog, IDC_CONNECT_ADDRESS)->text();
        FindControl<QPushButton>(dialog, IDCANCEL)->click();
        return dialog.result();
    });
    {
        CPlanApp app;
        EXPECT_TRUE(app.Startup());
        EXPECT_EQ(m_prompts.dialogTitles, QStringList{QStringLiteral("Dialog")});
        EXPECT_TRUE(frameShown);
        EXPECT_EQ(rooms, 0);
        EXPECT_TRUE(field.isEmpty());
        EXPECT_FALSE(CHouseModel::Instance().m_connected);
        EXPECT_TRUE(app.MainFrame()->isVisible());
    }
    // The key exists after the run, with the empty name written at exit.
    EXPECT_TRUE(Settings().contains(QStringLiteral("filename")));
    EXPECT_TRUE(StoredFileName().isEmpty());
}

TEST_F(StartupTest, TheStoredFileNameIsTakenAtConstructionAndWrittenBackAtExit)
{
    const QString stored = QDir::tempPath() + QStringLiteral("/gone/last.qvx");
    StoreFileName(stored);
    {
        CPlanApp app;
        EXPECT_EQ(CHouseModel::Instance().GetFileName(), stored);
        CHouseModel::Instance().SetFileName(QStringLiteral("/elsewhere/other.qvx"));
    }
    EXPECT_EQ(StoredFileName(), QStringLiteral("/elsewhere/other.qvx"));
}

} // namespace
