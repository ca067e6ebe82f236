#include "tests/support/TestEnvironment.h"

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
    // The remembered actor states and recovery copies go below HOME too.
    unsetenv("XDG_STATE_HOME");
    g_configHome = config;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        unsetenv(name);
    setenv("LANG", "C.UTF-8", 1);
}

QString TestConfigHome()
{
    return g_configHome;
}

QString TestDataPath(const QString& relative)
{
    return QStringLiteral(QUORVEL_TEST_DATA_DIR "/") + relative;
}
