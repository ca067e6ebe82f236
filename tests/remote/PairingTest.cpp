#include "remote/DeviceRegistry.h"
#include "remote/PairingGuard.h"
#include "remote/RemoteLimits.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class PairingGuardTest : public ::testing::Test
{
protected:
    qint64 m_now = 1000;
    CPairingGuard m_guard{[this] { return m_now; }};
    const QHostAddress m_phone{QStringLiteral("192.168.1.20")};
};

TEST_F(PairingGuardTest, ACodeIsSixDigitsAndServesOneDeviceOnly)
{
    const QString code = m_guard.NewCode();
    EXPECT_EQ(code.size(), 6);
    EXPECT_TRUE(code.toInt() >= 0 && code.count(QRegularExpression(QStringLiteral("\\d"))) == 6);
    EXPECT_EQ(m_guard.Try(m_phone, code), CPairingGuard::Attempt::Accepted);
    EXPECT_EQ(m_guard.Try(m_phone, code), CPairingGuard::Attempt::Wrong);
}

TEST_F(PairingGuardTest, ACodeExpiresAfterFiveMinutesAndANewOneReplacesIt)
{
    const QString first = m_guard.NewCode();
    const QString second = m_guard.NewCode();
    if (first != second) {
        EXPECT_EQ(m_guard.Try(m_phone, first), CPairingGuard::Attempt::Wrong);
    }
    m_now += kPairingCodeLifetimeMs;
    EXPECT_TRUE(m_guard.CurrentCode().isEmpty());
    EXPECT_EQ(m_guard.Try(m_phone, second), CPairingGuard::Attempt::Wrong);
}

TEST_F(PairingGuardTest, FiveAttemptsAMinuteThenAPauseEvenForTheRightCode)
{
    const QString code = m_guard.NewCode();
    for (int i = 0; i < kPairAttemptsPerWindow; ++i)
        EXPECT_EQ(m_guard.Try(m_phone, QStringLiteral("x")), CPairingGuard::Attempt::Wrong);
    EXPECT_EQ(m_guard.Try(m_phone, code), CPairingGuard::Attempt::Paused);
    EXPECT_GT(m_guard.PauseRemainingMs(m_phone), 0);
    // Another address is not held up by this one.
    EXPECT_EQ(m_guard.Try(QHostAddress(QStringLiteral("192.168.1.21")), QStringLiteral("x")),
              CPairingGuard::Attempt::Wrong);
    m_now += kPairPauseMs;
    m_guard.NewCode();
    EXPECT_EQ(m_guard.Try(m_phone, m_guard.CurrentCode()), CPairingGuard::Attempt::Accepted);
}

class DeviceRegistryTest : public ::testing::Test
{
protected:
    QString Path() const { return m_folder.filePath(QStringLiteral("devices.json")); }
    QTemporaryDir m_folder;
};

TEST_F(DeviceRegistryTest, KeepsOnlyTheTokensHashInAUserOnlyFile)
{
    QString id;
    const QByteArray token = CDeviceRegistry(Path()).Pair(QStringLiteral("Handy"), &id);
    ASSERT_EQ(token.size(), 64); // 256 bits in hex
    QFile file(Path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray stored = file.readAll();
    EXPECT_FALSE(stored.contains(token));
    EXPECT_TRUE(stored.contains(CDeviceRegistry::HashOf(token)));
    EXPECT_EQ(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                    QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());

    CDeviceRegistry reloaded(Path());
    EXPECT_EQ(reloaded.Verify(token), id);
    EXPECT_TRUE(reloaded.Verify(QByteArray(64, 'a')).isEmpty());
    EXPECT_TRUE(reloaded.Verify(token.left(63)).isEmpty());
}

TEST_F(DeviceRegistryTest, ARevokedTokenStopsWorkingForGood)
{
    CDeviceRegistry registry(Path());
    QString id;
    const QByteArray token = registry.Pair(QStringLiteral("Tablet"), &id);
    const QByteArray other = registry.Pair(QStringLiteral("Handy"));
    EXPECT_TRUE(registry.Revoke(id));
    EXPECT_TRUE(registry.Verify(token).isEmpty());
    EXPECT_FALSE(registry.Verify(other).isEmpty());
    EXPECT_TRUE(CDeviceRegistry(Path()).Verify(token).isEmpty());
}

TEST_F(DeviceRegistryTest, AFileThatIsNotJsonIsAnEmptyRegistry)
{
    QFile file(Path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\"devices\": [{\"id\": 5, \"tokenHash\": [[[[");
    file.close();
    EXPECT_TRUE(CDeviceRegistry(Path()).Devices().empty());
}

} // namespace
