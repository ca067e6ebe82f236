#include "dialogs/WebRemoteDlg.h"
#include "remote/WebRemote.h"
#include "tests/support/TestProject.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr int kPort = 18043;

class WebRemoteDlgTest : public ::testing::Test
{
protected:
    template <typename T> T* Find(const char* name)
    {
        return m_dialog.findChild<T*>(QString::fromLatin1(name));
    }

    // A browser that pairs with the shown code, as the remote's own pairing request does it.
    bool PairWith(const QString& code)
    {
        CHttpRequest request;
        request.method = "POST";
        request.path = "/api/pair";
        request.headers = {qMakePair(QByteArray("Host"), QByteArray("h")),
                           qMakePair(QByteArray("Origin"), QByteArray("http://h")),
                           qMakePair(QByteArray("Content-Type"), QByteArray("application/json"))};
        request.body = "{\"code\":\"" + code.toLatin1() + "\",\"device\":\"Handy\"}";
        return m_remote.Handle(request).status == 200;
    }

    QTemporaryDir m_folder;
    CTestProject m_project;
    CWebRemote m_remote{m_project.m_model, nullptr, m_folder.filePath(QStringLiteral("devices.json"))};
    CWebRemoteDlg m_dialog{m_remote, false, kPort};
};

TEST_F(WebRemoteDlgTest, SwitchingOnListensAndShowsTheAddressItsQrCodeAndAFreshCode)
{
    EXPECT_FALSE(m_remote.IsRunning());
    EXPECT_TRUE(Find<QLabel>("qr")->pixmap().isNull());
    Find<QCheckBox>("enabled")->setChecked(true);
    ASSERT_TRUE(m_remote.IsRunning());
    EXPECT_EQ(m_remote.Port(), kPort);
    EXPECT_TRUE(m_dialog.m_on);
    EXPECT_TRUE(Find<QLabel>("url")->text().endsWith(QStringLiteral(":%1/").arg(kPort)));
    EXPECT_FALSE(Find<QLabel>("qr")->pixmap().isNull());
    const QString code = Find<QLabel>("code")->accessibleName();
    EXPECT_EQ(code, m_remote.Pairing().CurrentCode());
    EXPECT_EQ(code.size(), 6);

    Find<QCheckBox>("enabled")->setChecked(false);
    EXPECT_FALSE(m_remote.IsRunning());
    EXPECT_FALSE(m_dialog.m_on);
}

TEST_F(WebRemoteDlgTest, APairedDeviceIsListedAndRevokedFromTheList)
{
    Find<QCheckBox>("enabled")->setChecked(true);
    ASSERT_TRUE(PairWith(m_remote.Pairing().CurrentCode()));
    auto* devices = Find<QListWidget>("devices");
    ASSERT_EQ(devices->count(), 1);
    EXPECT_TRUE(devices->item(0)->text().startsWith(QStringLiteral("Handy")));
    EXPECT_FALSE(Find<QPushButton>("revoke")->isEnabled());
    devices->setCurrentRow(0);
    Find<QPushButton>("revoke")->click();
    EXPECT_EQ(devices->count(), 0);
    EXPECT_TRUE(m_remote.Devices().empty());
}

TEST_F(WebRemoteDlgTest, APortThatCannotBeHadIsSaidAndNothingListens)
{
    CTestProject other;
    CWebRemote holder(other.m_model, nullptr, m_folder.filePath(QStringLiteral("other.json")));
    ASSERT_TRUE(holder.Start(kPort));
    Find<QCheckBox>("enabled")->setChecked(true);
    EXPECT_FALSE(m_remote.IsRunning());
    EXPECT_FALSE(Find<QLabel>("status")->text().isEmpty());
}

} // namespace
