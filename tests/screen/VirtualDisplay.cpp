#include "tests/screen/VirtualDisplay.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Reads the display number Xvfb writes to its -displayfd once it accepts connections.
QString ReadDisplayNumber(int fd)
{
    QString number;
    char c = 0;
    while (read(fd, &c, 1) == 1 && c != '\n')
        number += QLatin1Char(c);
    return number;
}

} // namespace

CVirtualDisplay::~CVirtualDisplay()
{
    if (m_server > 0) {
        kill(m_server, SIGTERM);
        waitpid(m_server, nullptr, 0);
    }
    if (!m_folder.isEmpty())
        QDir(m_folder).removeRecursively();
}

bool CVirtualDisplay::Start(const std::vector<QSize>& screens)
{
    char pattern[] = "/tmp/quorvel-xvfb-XXXXXX";
    if (!mkdtemp(pattern)) {
        m_error = QStringLiteral("no folder for the authority file");
        return false;
    }
    m_folder = QString::fromLocal8Bit(pattern);
    const QString authority = m_folder + QStringLiteral("/Xauthority");
    QFile cookieSource(QStringLiteral("/dev/urandom"));
    if (!cookieSource.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("no random cookie");
        return false;
    }
    const QString cookie = QString::fromLatin1(cookieSource.read(16).toHex());

    QStringList arguments{QStringLiteral("-displayfd"), QString(),
                          QStringLiteral("-nolisten"),  QStringLiteral("tcp"),
                          QStringLiteral("-auth"),      authority};
    for (size_t i = 0; i < screens.size(); ++i)
        arguments << QStringLiteral("-screen") << QString::number(i)
                  << QStringLiteral("%1x%2x24").arg(screens[i].width()).arg(screens[i].height());

    // The server takes every cookie of its authority file, whatever display it is filed under,
    // so the file is ready before the server picks its number; clients look the cookie up by
    // that number, under which it is filed again below.
    QProcess xauth;
    xauth.start(QStringLiteral("xauth"),
                {QStringLiteral("-q"), QStringLiteral("-f"), authority, QStringLiteral("add"),
                 QStringLiteral(":0"), QStringLiteral("MIT-MAGIC-COOKIE-1"), cookie});
    if (!xauth.waitForFinished(10000) || xauth.exitCode() != 0) {
        m_error = QStringLiteral("xauth failed: ") + QString::fromLocal8Bit(xauth.readAllStandardError());
        return false;
    }

    // Servers started at the same moment by tests running side by side now and then trip over
    // each other while compiling their keyboard maps and end at once; another start then works.
    QString number;
    for (int attempt = 0; attempt < 6 && number.isEmpty(); ++attempt) {
        if (attempt > 0)
            usleep(useconds_t(100000 + (getpid() * 7919 + attempt * 104729) % 300000));
        number = Launch(arguments);
    }
    if (number.isEmpty()) {
        m_error = QStringLiteral("Xvfb (package xvfb) ended without a display");
        return false;
    }
    m_name = QStringLiteral(":") + number;

    // The cookie under the server's own number, as clients look it up.
    QProcess named;
    named.start(QStringLiteral("xauth"),
                {QStringLiteral("-q"), QStringLiteral("-f"), authority, QStringLiteral("add"), m_name,
                 QStringLiteral("MIT-MAGIC-COOKIE-1"), cookie});
    named.waitForFinished(10000);
    setenv("XAUTHORITY", qPrintable(authority), 1);
    return true;
}

QString CVirtualDisplay::Launch(QStringList arguments)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return QString();
    arguments[1] = QString::number(pipeEnds[1]);
    std::vector<QByteArray> held;
    held.push_back(QByteArrayLiteral("Xvfb"));
    for (const QString& argument : arguments)
        held.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& argument : held)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    const pid_t server = fork();
    if (server == 0) {
        close(pipeEnds[0]);
        execvp("Xvfb", argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    if (server < 0) {
        close(pipeEnds[0]);
        return QString();
    }
    const QString number = ReadDisplayNumber(pipeEnds[0]);
    close(pipeEnds[0]);
    if (number.isEmpty()) {
        waitpid(server, nullptr, 0);
        return QString();
    }
    m_server = server;
    return number;
}

QRect ServerGeometry(unsigned long id)
{
    QProcess info;
    info.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(id)});
    if (!info.waitForFinished(10000) || info.exitCode() != 0)
        return QRect();
    const QString text = QString::fromLocal8Bit(info.readAllStandardOutput());
    auto field = [&text](const char* name) {
        const QRegularExpression pattern(QString::fromLatin1(name) + QStringLiteral(":\\s*(-?\\d+)"));
        const QRegularExpressionMatch match = pattern.match(text);
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    };
    return QRect(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"),
                 field("Height"));
}
