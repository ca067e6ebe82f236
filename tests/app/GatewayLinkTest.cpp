// The program left alone with a gateway that comes and goes: the real main window on Qt's
// offscreen platform, the worker, the background retries, and the simulator started late.
#include "app/GatewayLink.h"
#include "app/MainFrame.h"
#include "app/PlanApp.h"
#include "dialogs/ControlId.h"
#include "model/Settings.h"
#include "project/ProjectDocument.h"
#include "res/ResourceIds.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/GatewaySimulator.h"
#include "view/CommandSet.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUndoStack>

namespace {

const QString kTitleRetrying = QString::fromUtf8("QuorvelMobile – Gateway nicht erreichbar[*]");
const QString kTitleConnected = QStringLiteral("QuorvelMobile[*]");

// Runs the event loop until `done` holds; false when the time ran out.
template <class Condition> bool EventuallyInLoop(Condition done, int timeoutMs = 8000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

class GatewayLinkTest : public AppTest
{
protected:
    // The two-room project with every actor sending to `address`, as the last project.
    void OpenProjectSendingTo(const QString& address)
    {
        QFile in(TestDataPath(QStringLiteral("app/two-rooms.qvx")));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QByteArray text = in.readAll();
        text.replace("127.0.0.1", address.toLatin1());
        const QString path = m_folder.filePath(QStringLiteral("house.qvx"));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_EQ(out.write(text), text.size());
        StoreFileName(path);
    }
    std::shared_ptr<CActor> FirstActor() { return Model().Room(0).Actors().front(); }

    QTemporaryDir m_folder;
};

// The panel boots faster than its gateway: whatever the order, the link comes up by itself,
// and in a kiosk nothing ever asks for a keyboard.
TEST_F(GatewayLinkTest, AGatewayThatComesUpLateIsFoundInTheBackgroundAndATapThenSends)
{
    for (bool kiosk : {true, false}) {
        SCOPED_TRACE(kiosk ? "kiosk" : "desktop");
        CGatewaySimulator gateway;
        WriteGatewaySettings(gateway.AddressText(), QString());
        FreshModel();
        OpenProjectSendingTo(gateway.AddressText());
        // The gateway comes up a moment after the program gave up its first handshake.
        QTimer late;
        late.setSingleShot(true);
        QObject::connect(&late, &QTimer::timeout, [&] { gateway.Start(); });
        QString fieldShown;
        QString titleWhileRetrying;
        int closedBy = -1;
        m_prompts.dialogScripts.push_back([&](QDialog& dialog) {
            fieldShown = FindControl<QLineEdit>(dialog, IDC_CONNECT_ADDRESS)->text();
            titleWhileRetrying = dialog.parentWidget()->windowTitle();
            late.start(300);
            // Nobody answers the dialog: the gateway found in the background closes it.
            closedBy = dialog.exec();
            return closedBy;
        });

        CPlanApp app(Model());
        app.SetKiosk(kiosk);
        app.GatewayLink().Reconnect().SetSchedule({100, 200, 400});
        app.Startup();
        if (kiosk) {
            EXPECT_EQ(app.MainFrame()->windowTitle(), kTitleRetrying);
            late.start(300);
        }
        ASSERT_TRUE(EventuallyInLoop([&] { return Model().m_connected.load(); })) << gateway.Output();
        EXPECT_EQ(app.MainFrame()->windowTitle(), kTitleConnected);
        if (kiosk) {
            EXPECT_TRUE(m_prompts.dialogTitles.isEmpty());
            m_prompts.dialogScripts.clear();
        } else {
            EXPECT_EQ(fieldShown, gateway.AddressText()) << "the stored address is filled in";
            EXPECT_EQ(titleWhileRetrying, kTitleRetrying);
            EXPECT_EQ(closedBy, int(QDialog::Accepted));
        }
        EXPECT_TRUE(m_prompts.messages.isEmpty()) << m_prompts.messages.join('\n').toStdString();
        // The first status pass runs at once, then a tap reaches the gateway.
        ASSERT_TRUE(EventuallyInLoop([&] { return FirstActor()->m_state.load() == ActorState::Reachable; }));
        ASSERT_TRUE(Model().QueueActor(FirstActor(), kSwitchOn));
        EXPECT_TRUE(EventuallyInLoop([&] { return FirstActor()->m_state.load() == ActorState::Confirmed; }));
        EXPECT_TRUE(gateway.WaitForLines("command from"));
        m_prompts.dialogTitles.clear();
    }
}

TEST_F(GatewayLinkTest, AGatewayThatStopsAndComesBackInARunningProgramBringsTheLinkBack)
{
    auto gateway = std::make_unique<CGatewaySimulator>();
    ASSERT_TRUE(gateway->Start());
    const CGatewayHost host = gateway->Host();
    WriteGatewaySettings(gateway->AddressText(), QString());
    FreshModel();
    OpenProjectSendingTo(gateway->AddressText());
    CPlanApp app(Model());
    app.SetKiosk(true);
    app.GatewayLink().Reconnect().SetSchedule({100, 200});
    app.Startup();
    ASSERT_TRUE(Model().m_connected.load());
    ASSERT_TRUE(EventuallyInLoop([&] { return FirstActor()->m_state.load() == ActorState::Reachable; }));

    gateway.reset();
    for (int tap = 0; tap < 3; ++tap) {
        ASSERT_TRUE(Model().QueueActor(FirstActor(), kSwitchOn));
        ASSERT_TRUE(EventuallyInLoop([&] { return FirstActor()->m_state.load() != ActorState::Sending; }));
    }
    ASSERT_TRUE(EventuallyInLoop([&] { return app.MainFrame()->windowTitle() == kTitleRetrying; }));
    EXPECT_FALSE(Model().m_connected.load());
    for (const auto& room : Model().Rooms())
        for (const auto& actor : room->Actors())
            EXPECT_NE(actor->m_state.load(), ActorState::Reachable);

    CGatewaySimulator back({}, host);
    ASSERT_TRUE(back.Start());
    ASSERT_TRUE(EventuallyInLoop([&] { return Model().m_connected.load(); }));
    EXPECT_EQ(app.MainFrame()->windowTitle(), kTitleConnected);
    // An actor nobody tapped shows the answer again; the tapped one keeps its failed taps.
    const std::shared_ptr<CActor> untapped = Model().Room(0).Actors()[1];
    EXPECT_TRUE(EventuallyInLoop([&] { return untapped->m_state.load() == ActorState::Reachable; }));
    EXPECT_TRUE(m_prompts.dialogTitles.isEmpty());
}

// The gateway moved: the connect dialog finds it at a new address, and one answer moves every
// actor that named the old one, as one step of the history.
TEST_F(GatewayLinkTest, AGatewayFoundAtAnotherAddressIsOfferedOnceAsOneUndoableMove)
{
    CGatewaySimulator gateway;
    ASSERT_TRUE(gateway.Start());
    StoreFileName(TestDataPath(QStringLiteral("app/two-rooms.qvx"))); // actors name 127.0.0.1
    const auto typeAddress = [&](QDialog& dialog) {
        FindControl<QLineEdit>(dialog, IDC_CONNECT_ADDRESS)->setText(gateway.AddressText());
        FindControl<QPushButton>(dialog, IDOK)->click();
        return dialog.result();
    };
    m_prompts.dialogScripts.push_back(typeAddress);
    m_prompts.messageAnswers.push_back(QMessageBox::Yes);
    CPlanApp app(Model());
    app.Startup();
    ASSERT_TRUE(Model().m_connected.load());
    ASSERT_EQ(m_prompts.messages.size(), 1);
    EXPECT_TRUE(m_prompts.messages[0].contains(QStringLiteral("127.0.0.1")));
    EXPECT_TRUE(m_prompts.messages[0].contains(gateway.AddressText()));
    QUndoStack& history = app.Document().History();
    EXPECT_EQ(history.count(), 1);
    for (const auto& room : Model().Rooms())
        for (const auto& actor : room->Actors())
            EXPECT_EQ(actor->m_ip, gateway.AddressText());

    history.undo();
    for (const auto& room : Model().Rooms())
        for (const auto& actor : room->Actors())
            EXPECT_EQ(actor->m_ip, QStringLiteral("127.0.0.1"));

    // Asked once: connecting there again does not ask again.
    m_prompts.dialogScripts.push_back(typeAddress);
    app.MainFrame()->Commands().Dispatch(ID_CONNECT);
    EXPECT_EQ(m_prompts.messages.size(), 1);
}

// A slip at "Verbinden...": the typed address does not answer and the user goes on with "Demo".
// The retries try the typed address and then the one that answered before, which brings the
// link back.
TEST_F(GatewayLinkTest, AfterAWrongAddressAndDemoTheRetriesFindTheGatewayThatAnsweredBefore)
{
    CGatewaySimulator gateway;
    ASSERT_TRUE(gateway.Start());
    WriteGatewaySettings(gateway.AddressText(), QString());
    FreshModel();
    OpenProjectSendingTo(gateway.AddressText());
    CPlanApp app(Model());
    app.SetKiosk(false);
    app.GatewayLink().Reconnect().SetSchedule({100, 200});
    app.Startup();
    ASSERT_TRUE(Model().m_connected.load());

    const QString wrong = QString::fromStdString(AbsentAddressNextTo(gateway.Address()));
    m_prompts.dialogScripts.push_back([&](QDialog& dialog) {
        FindControl<QLineEdit>(dialog, IDC_CONNECT_ADDRESS)->setText(wrong);
        FindControl<QPushButton>(dialog, IDOK)->click();
        FindControl<QPushButton>(dialog, IDCANCEL)->click();
        return dialog.result();
    });
    app.MainFrame()->Commands().Dispatch(ID_CONNECT);
    EXPECT_FALSE(Model().m_connected.load());
    EXPECT_EQ(app.GatewayLink().Reconnect().Addresses(), (QStringList{wrong, gateway.AddressText()}));
    EXPECT_EQ(app.MainFrame()->windowTitle(), kTitleRetrying);
    ASSERT_TRUE(EventuallyInLoop([&] { return Model().m_connected.load(); }));
    EXPECT_EQ(Model().m_gatewayAddress, gateway.AddressText());
    EXPECT_EQ(app.MainFrame()->windowTitle(), kTitleConnected);
}

// The program alone on its host holds port 7042, and the project's actors name this very machine:
// their frames come back to the program itself. One message says so; nothing is confirmed.
TEST_F(GatewayLinkTest, ActorsNamingThisMachineAreToldOnceAndNeverConfirmed)
{
    CGatewayHost host;
    QUORVEL_REQUIRE_RIG(host);
    CGatewaySimulator gateway({}, host);
    ASSERT_TRUE(gateway.Start());
    WriteGatewaySettings(gateway.AddressText(), QString());
    FreshModel();
    StoreFileName(TestDataPath(QStringLiteral("app/two-rooms.qvx"))); // actors name 127.0.0.1
    m_prompts.messageAnswers.push_back(QMessageBox::No);              // keep them there
    CPlanApp app(Model());
    app.Startup();
    ASSERT_TRUE(Model().m_connected.load());
    for (int tap = 0; tap < 2; ++tap) {
        ASSERT_TRUE(Model().QueueActor(FirstActor(), kSwitchOn));
        ASSERT_TRUE(EventuallyInLoop([&] { return FirstActor()->m_state.load() != ActorState::Sending; }));
        EXPECT_EQ(FirstActor()->m_state.load(), ActorState::Failed);
    }
    ASSERT_TRUE(EventuallyInLoop([&] { return m_prompts.messages.size() >= 2; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(m_prompts.messages.filter(QStringLiteral("Port 7042")).size(), 1)
        << m_prompts.messages.join('\n').toStdString();
    EXPECT_TRUE(Model().m_connected.load()) << "the gateway itself still answers";
}

} // namespace
