#include "tests/support/NetworkRig.h"
#include "tests/support/TestEnvironment.h"
#include "view/BuiltInPictures.h"
#include "view/PlanAccessible.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Every test starts with the program's own built-in pictures, whatever stand-ins the test
// before installed.
class CBuiltInPicturesReset : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override { ReplaceBuiltInPictures({}); }
};

} // namespace

int main(int argc, char** argv)
{
    IsolateTestNetwork();
    IsolateTestEnvironment();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    InstallPlanAccessibility();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new CBuiltInPicturesReset);
    return RUN_ALL_TESTS();
}
