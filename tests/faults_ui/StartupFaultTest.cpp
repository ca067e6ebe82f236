// A start with a settings file that is garbage: the program comes up with empty values, an
// empty project and the connect dialog, as on a first start, and without a crash.
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestEnvironment.h"

#include "app/MainFrame.h"
#include "app/PlanApp.h"
#include "model/HouseModel.h"
#include "project/ProjectDocument.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(StartupFault, ASettingsFileOfGarbageStartsWithEmptyValuesAndAnEmptyProject)
{
    const QString folder = TestConfigHome() + QStringLiteral("/QuorvelMobile");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/QuorvelMobile.conf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        QByteArray("\xff\xfe[General]\x00filename=\x01\x02\nQ40ip=@Variant(\\0\\0\\0\\x7f)\nsysteme", 56) +
        QByteArray(4096, '\x80'));
    file.close();

    // Made after the garbage was written: a model reads the gateway settings when it is made.
    CHouseModel model;
    CScriptedPrompts prompts;
    QApplication::setQuitOnLastWindowClosed(false);
    {
        CPlanApp app(model);
        EXPECT_TRUE(app.Startup());
        EXPECT_TRUE(app.MainFrame() && app.MainFrame()->isVisible());
        EXPECT_EQ(model.RoomCount(), 0);
        EXPECT_TRUE(app.Document().GetFileName().isEmpty());
        EXPECT_TRUE(model.m_gatewayAddress.isEmpty());
        EXPECT_TRUE(model.m_systemList.isEmpty());
        EXPECT_FALSE(model.m_connected.load());
        EXPECT_EQ(prompts.dialogTitles.size(), 1) << "the connect dialog asks for an address";
    }
    QDir(folder).removeRecursively();
}

} // namespace
