#include "app/MainFrame.h"
#include "app/PlanApp.h"
#include "model/Settings.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/GatewaySimulator.h"
#include "view/ActorStateText.h"
#include "view/PlanView.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A room with a lamp (system 2, house codes 11 and 11, address 1) at 40, 40 and a dimmer
// (address 2) at 120, 40, both reached through gateway.
QByteArray House(const std::string& gateway, const char* room)
{
    const QByteArray ip = QByteArray::fromStdString(gateway);
    return "<?xml version=\"0.1\" standalone=\"no\" ?>\n<config>\n    <raum name=\"" + QByteArray(room) +
           "\">\n"
           "        <schalter name=\"Lampe\">\n"
           "            <position x=\"40\" y=\"40\" />\n"
           "            <q40actor ip=\"" +
           ip +
           "\" system=\"2\" hc=\"11\" hc2=\"11\" address=\"1\" value=\"0\" />\n"
           "        </schalter>\n"
           "        <dimmer name=\"Dimmer\">\n"
           "            <position x=\"120\" y=\"40\" />\n"
           "            <q40actor ip=\"" +
           ip +
           "\" system=\"2\" hc=\"11\" hc2=\"11\" address=\"2\" value=\"0\" />\n"
           "        </dimmer>\n"
           "    </raum>\n</config>\n";
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Whether the plan shows the assumed mark's edge anywhere.
bool ShowsAssumedMark(CPlanView& view)
{
    const QImage shot = view.grab().toImage();
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (qAbs(c.red() - 40) < 12 && qAbs(c.green() - 70) < 12 && qAbs(c.blue() - 140) < 12)
                return true;
        }
    }
    return false;
}

class RememberedStateApp : public AppTest
{
protected:
    std::unique_ptr<CPlanApp> Start(const QString& project)
    {
        WriteFileNameSetting(project);
        auto app = std::make_unique<CPlanApp>(Model());
        app->Startup();
        return app;
    }
};

// A user's week in three runs: a lamp switched on and a dimmer set to 9; the next start shows
// both as assumed and one tap switches the lamp off; a second project naming the same lamp in
// another room shows what the first one left.
TEST_F(RememberedStateApp, TheNextStartShowsTheLastCommandedStateAsAssumedAndOneTapChangesIt)
{
    CGatewaySimulator gateway;
    ASSERT_TRUE(gateway.Start()) << gateway.Output();
    WriteGatewaySettings(gateway.AddressText(), QStringLiteral("FS20/"));
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString house = scratch.filePath("Haus.qvx");
    ASSERT_TRUE(WriteFile(house, House(gateway.Address(), "Bad")));
    const QByteArray houseBytes = House(gateway.Address(), "Bad");
    Model().m_sendTimeout = 1000;

    {
        auto app = Start(house);
        ASSERT_TRUE(Model().m_connected) << gateway.Output();
        CPlanView& view = app->MainFrame()->View();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        const std::shared_ptr<CActor> lamp = Model().Room(0).Actors()[0];
        const std::shared_ptr<CActor> dimmer = Model().Room(0).Actors()[1];
        EXPECT_FALSE(ShowsAssumedMark(view));
        ASSERT_TRUE(Model().QueueActor(lamp, kSwitchOn));
        ASSERT_TRUE(QTest::qWaitFor([&] { return lamp->m_state == ActorState::Confirmed; }));
        ASSERT_TRUE(Model().QueueActor(dimmer, 9));
        ASSERT_TRUE(QTest::qWaitFor([&] { return dimmer->m_state == ActorState::Confirmed; }));
    }
    // The project file is not touched by any of it.
    QFile file(house);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), houseBytes);

    FreshModel();
    // No poll may answer before the picture is looked at.
    gateway.Stop();
    CGatewaySimulator silent({"--silent-frames"}, gateway.Host());
    ASSERT_TRUE(silent.Start());
    {
        auto app = Start(house);
        CPlanView& view = app->MainFrame()->View();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        const std::shared_ptr<CActor> lamp = Model().Room(0).Actors()[0];
        const std::shared_ptr<CActor> dimmer = Model().Room(0).Actors()[1];
        EXPECT_EQ(lamp->m_state.load(), ActorState::Assumed);
        EXPECT_EQ(lamp->m_confirmedValue.load(), kSwitchOn);
        EXPECT_EQ(dimmer->m_confirmedValue.load(), 9);
        EXPECT_EQ(ActorStateText(*lamp), QStringLiteral("angenommen an"));
        EXPECT_TRUE(ShowsAssumedMark(view));
        // The tap does what the picture suggests: the lamp shown on goes off.
        QTest::mouseClick(&view, Qt::LeftButton, {}, view.Transform().ToView(QPoint(40 + 16, 40 + 16)));
        ASSERT_TRUE(silent.WaitForLines("system 2 hc 11 hc2 11 address 1 value 0")) << silent.Output();
    }
    silent.Stop();

    FreshModel();
    const QString other = scratch.filePath("Anderes.qvx");
    ASSERT_TRUE(WriteFile(other, House(gateway.Address(), "Kueche")));
    auto app = Start(other);
    const std::shared_ptr<CActor> lamp = Model().Room(0).Actors()[0];
    // The unanswered tap of the second run left the lamp as it was last confirmed.
    EXPECT_EQ(lamp->m_state.load(), ActorState::Assumed);
    EXPECT_EQ(lamp->m_confirmedValue.load(), kSwitchOn);
}

} // namespace
