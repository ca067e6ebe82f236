#include "tests/support/TestEnvironment.h"

#include "model/HouseModel.h"

#include <QDir>

#include <cstdlib>
#include <unistd.h>

namespace {
QString g_configHome;
} // namespace

void IsolateTestEnvironment()
{
    char pattern[] = "/tmp/quorvel-test-XXXXXX";
    const char* home = mkdtemp(pattern);
    if (!home)
        std::abort();
    const QString config = QString::fromLocal8Bit(home) + QStringLiteral("/config");
    QDir().mkpath(config);
    setenv("HOME", home, 1);
    setenv("XDG_CONFIG_HOME", config.toLocal8Bit().constData(), 1);
    g_configHome = config;
}

QString TestConfigHome()
{
    return g_configHome;
}

void ResetHouseModel()
{
    CHouseModel& model = CHouseModel::Instance();
    model.ClearRooms();
    while (model.m_queue.Pop()) {
    }
    model.m_sendEvent.Reset();
    model.m_currentRoom = 0;
    model.m_config = nullptr;
    model.m_connected = false;
    model.m_editMode = false;
    model.m_edited = false;
    model.m_sendTimeout = 2000;
    model.m_sendAttempts = 2;
    model.m_fileName.clear();
    model.m_gatewayAddress.clear();
    model.m_systemList.clear();
}

QString TestDataPath(const QString& relative)
{
    return QStringLiteral(QUORVEL_TEST_DATA_DIR "/") + relative;
}
