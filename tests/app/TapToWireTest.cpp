#include "app/MainFrame.h"
#include "app/PlanApp.h"
#include "model/Settings.h"
#include "platform/TextConversion.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/ExampleHouseFile.h"
#include "tests/support/GatewaySimulator.h"
#include "view/PlanView.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

class TapToWire : public AppTest
{
};

// The whole way a user's tap takes: the real main window, the plan view's input, the queue, the
// worker, the socket, and a gateway that prints every byte it was sent. The expected frames are
// written out by hand from the frame layout (checksum, type 0xAB02, system, house codes and
// address as 16-bit little-endian words, the value byte, zero padding), so they do not depend
// on the program's own frame code.
TEST_F(TapToWire, ATapOnTheCeilingLampSendsItsOnFrameAndASecondTapItsOffFrame)
{
    CGatewaySimulator gateway;
    ASSERT_TRUE(gateway.Start()) << gateway.Output();
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString project = scratch.filePath("Beispielhaus.qvx");
    ASSERT_TRUE(WriteExampleHouse(project, gateway.Address()));
    WriteGatewaySettings(gateway.AddressText(), QStringLiteral("FS20/"));
    WriteFileNameSetting(project);

    // Room for a loaded machine: a failed exchange would end the test, not show a fault.
    Model().m_sendTimeout = 1000;
    Model().m_sendAttempts = 2;

    CPlanApp app(Model());
    ASSERT_TRUE(app.Startup());
    ASSERT_TRUE(Model().m_connected) << gateway.Output();
    CPlanView& view = app.MainFrame()->View();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    // "Deckenlampe" (system 2, house codes 11 and 11, address 1) is placed at 104, 110.
    const QPoint lamp(104 + 16, 110 + 16);
    const std::string lampCommand = "system 2 hc 11 hc2 11 address 1 value ";
    QTest::mouseClick(&view, Qt::LeftButton, {}, lamp);
    ASSERT_TRUE(gateway.WaitForLines(lampCommand + "255")) << gateway.Output();
    EXPECT_EQ(gateway.CountLines("[1a ac 02 ab 02 00 0b 00 0b 00 01 00 ff 00 00 00 00 00]"), 1)
        << gateway.Output();

    // The second tap waits until the first is settled, as a user would see it.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return Model().Room(0).Actors()[0]->m_state == ActorState::Confirmed; }));
    QTest::mouseClick(&view, Qt::LeftButton, {}, lamp);
    ASSERT_TRUE(gateway.WaitForLines(lampCommand + "0")) << gateway.Output();
    EXPECT_EQ(gateway.CountLines("[1b ab 02 ab 02 00 0b 00 0b 00 01 00 00 00 00 00 00 00]"), 1)
        << gateway.Output();
}

} // namespace
