#include "dialogs/ConnectDlg.h"
#include "dialogs/ControlId.h"
#include "model/HouseModel.h"
#include "model/Settings.h"
#include "res/ResourceIds.h"
#include "tests/support/GatewaySimulator.h"
#include "tests/support/ScriptedPrompts.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const QString kNoConnection =
    QStringLiteral("Es konnte keine Verbindung zum Gerät aufgebaut werden! (Q-40 FW >= 2.11 erforderlich!)");
const QString kDemoNotice = QStringLiteral("Im Demo Modus können keine Komponenten gesteuert werden!");

class ConnectDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Nothing answers in these tests; a short wait keeps them quick.
        m_model.m_sendTimeout = 100;
        // With a single attempt, a failed connection costs one timeout and no repeats.
        m_model.m_sendAttempts = 1;
    }
    CScriptedPrompts m_prompts;
    CHouseModel m_model;
};

TEST_F(ConnectDlgTest, OpensWithTheStoredAddressAndItsTexts)
{
    m_model.m_gatewayAddress = QStringLiteral("127.0.0.1");
    CConnectDlg dialog(m_model);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Verbinden"));
    auto* field = FindControl<QLineEdit>(dialog, IDC_CONNECT_ADDRESS);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(FindControl<QPushButton>(dialog, IDOK)->text(), QStringLiteral("OK"));
    EXPECT_EQ(FindControl<QPushButton>(dialog, IDCANCEL)->text(), QStringLiteral("Demo"));
}

TEST_F(ConnectDlgTest, OkWithAnAddressThatDoesNotAnswerShowsTheMessageAndStaysOpen)
{
    CConnectDlg dialog(m_model);
    dialog.show();
    // A loopback address, so the attempt stays on this machine.
    FindControl<QLineEdit>(dialog, IDC_CONNECT_ADDRESS)->setText(QStringLiteral("127.0.0.9"));
    FindControl<QPushButton>(dialog, IDOK)->click();
    EXPECT_EQ(m_prompts.messages, QStringList{kNoConnection});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(m_model.m_connected);
    // An address reaches the model only after it has answered, so a failed one leaves the model's
    // address empty.
    EXPECT_TRUE(m_model.m_gatewayAddress.isEmpty());
}

TEST_F(ConnectDlgTest, OkWithAWrongThenTheRightAddressConnectsAndStoresTheAddress)
{
    CGatewaySimulator gateway;
    ASSERT_TRUE(gateway.Start()) << gateway.Output();
    // Derived from the simulator's own address, so that it differs from the right one wherever the
    // simulator listens.
    const QString wrong = QString::fromStdString(AbsentAddressNextTo(gateway.Address()));

    CConnectDlg dialog(m_model);
    dialog.show();
    auto* field = FindControl<QLineEdit>(dialog, IDC_CONNECT_ADDRESS);
    field->setText(wrong);
    FindControl<QPushButton>(dialog, IDOK)->click();
    EXPECT_EQ(m_prompts.messages, QStringList{kNoConnection});
    ASSERT_TRUE(dialog.isVisible());

    field->setText(gateway.AddressText());
    FindControl<QPushButton>(dialog, IDOK)->click();
    EXPECT_EQ(m_prompts.messages.size(), 1) << "no second message";
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    CHouseModel& model = m_model;
    EXPECT_TRUE(model.m_connected);
    EXPECT_EQ(model.m_gatewayAddress, gateway.AddressText());
    // Read back from the settings, because the model's member alone would not show that the
    // address was stored.
    QString storedAddress;
    QString storedSystems;
    ReadGatewaySettings(storedAddress, storedSystems);
    EXPECT_EQ(storedAddress, gateway.AddressText());
}

TEST_F(ConnectDlgTest, DemoEscapeAndTheCloseButtonAllGoOnInDemoMode)
{
    const std::function<void(CConnectDlg&)> ways[] = {
        [](CConnectDlg& dialog) { FindControl<QPushButton>(dialog, IDCANCEL)->click(); },
        [](CConnectDlg& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); },
        [](CConnectDlg& dialog) { dialog.close(); },
    };
    for (const auto& way : ways) {
        // Each round expects exactly one notice; without the clearing, the second round would find
        // two.
        m_prompts.messages.clear();
        CConnectDlg dialog(m_model);
        dialog.show();
        way(dialog);
        EXPECT_EQ(m_prompts.messages, QStringList{kDemoNotice});
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_FALSE(m_model.m_connected);
    }
}

// The dialog stays the user's while its handshake waits: a second OK does nothing, and "Demo"
// (or Escape, or closing) ends the wait at once instead of after the whole timeout.
TEST_F(ConnectDlgTest, DemoWhileTheHandshakeWaitsEndsItAtOnceAndGoesOnInDemoMode)
{
    CGatewaySimulator gateway({"--silent"});
    ASSERT_TRUE(gateway.Start());
    m_model.m_sendTimeout = 60000;
    CConnectDlg dialog(m_model);
    dialog.show();
    FindControl<QLineEdit>(dialog, IDC_CONNECT_ADDRESS)->setText(gateway.AddressText());
    bool okWhileWaiting = true;
    QTimer::singleShot(200, &dialog, [&] {
        okWhileWaiting = FindControl<QPushButton>(dialog, IDOK)->isEnabled();
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    QElapsedTimer clock;
    clock.start();
    FindControl<QPushButton>(dialog, IDOK)->click();
    // Not a speed check: a wait that Demo could not end would last the whole minute.
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_FALSE(okWhileWaiting);
    EXPECT_EQ(m_prompts.messages, QStringList{kDemoNotice});
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(m_model.m_connected);
    EXPECT_TRUE(gateway.WaitForLines("handshake from"));
}

} // namespace
