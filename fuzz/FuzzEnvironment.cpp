/*
 * Creates one temporary folder on the first call and hands it to later ones; a normal exit removes
 * it, an abort leaves it behind.
 */
#include "fuzz/FuzzEnvironment.h"

#include <QDir>

#include <cstdlib>
#include <unistd.h>

QString PrepareFuzzEnvironment()
{
    static QString scratch;
    if (!scratch.isEmpty())
        return scratch;
    QByteArray pattern = QDir::tempPath().toLocal8Bit() + "/quorvel-fuzz-XXXXXX";
    // Replaces the X's inside pattern itself, so the path is valid only after this call.
    if (!mkdtemp(pattern.data()))
        std::abort();
    const QString home = QString::fromLocal8Bit(pattern);
    QDir().mkpath(home + QStringLiteral("/config"));
    setenv("HOME", pattern.constData(), 1);
    setenv("XDG_CONFIG_HOME", (pattern + "/config").constData(), 1);
    scratch = home;
    // Registered after scratch is constructed, so it runs before scratch is destroyed.
    std::atexit([] { QDir(scratch).removeRecursively(); });
    return scratch;
}
