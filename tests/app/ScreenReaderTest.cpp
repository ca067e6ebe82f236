// The program as a screen reader hears it: a real AT-SPI client (tests/a11y) on an X server and
// a D-Bus session of its own reads every actor of the example house, tabs through a room,
// changes rooms and presses the switch it is on, hearing its answer as notifications, while the
// gateway simulator reports what was sent.

#include "model/Settings.h"
#include "platform/TextConversion.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/ExampleHouseFile.h"
#include "tests/support/GatewaySimulator.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

class ScreenReader : public AppTest
{
};

TEST_F(ScreenReader, HearsEveryActorTheFocusTheRoomsAndAPressedSwitchsAnswer)
{
    // Late answers, so that "wird gesendet" lasts long enough to be read out.
    CGatewaySimulator gateway({"--delay", "600"});
    ASSERT_TRUE(gateway.Start()) << gateway.Output();
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString project = scratch.filePath("Beispielhaus.qvx");
    ASSERT_TRUE(WriteExampleHouse(project, gateway.Address()));
    WriteGatewaySettings(gateway.AddressText(), QStringLiteral("FS20/"));
    WriteFileNameSetting(project);

    QProcess client;
    client.setProcessChannelMode(QProcess::MergedChannels);
    client.start(QStringLiteral("xvfb-run"),
                 {"-a", "-s", "-screen 0 800x600x24", "dbus-run-session", "--", "/usr/bin/python3",
                  QDir::cleanPath(TestDataPath("../a11y/screen_reader_client.py")), QUORVEL_MOBILE_PATH,
                  project, "Deckenlampe"});
    ASSERT_TRUE(client.waitForStarted()) << "xvfb-run is missing: tools/install-deps.sh installs it";
    ASSERT_TRUE(client.waitForFinished(180000));
    const QString output = QString::fromUtf8(client.readAll());
    EXPECT_EQ(client.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("Drücken on Deckenlampe: wird gesendet -> an, then pressed"))
        << output.toStdString();
    EXPECT_TRUE(output.contains("notifications: Deckenlampe: wird gesendet / Deckenlampe: an"))
        << output.toStdString();

    // "Deckenlampe" (system 2, house codes 11 and 11, address 1) switched on, byte for byte.
    ASSERT_TRUE(gateway.WaitForLines("system 2 hc 11 hc2 11 address 1 value 255")) << gateway.Output();
    gateway.Stop();
    EXPECT_EQ(gateway.CountLines("[1a ac 02 ab 02 00 0b 00 0b 00 01 00 ff 00 00 00 00 00]"), 1)
        << gateway.Output();
}

} // namespace
