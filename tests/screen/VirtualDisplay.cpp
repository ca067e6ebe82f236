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
    // The cookie goes into the file before the server reads it; xauth's "." names no display
    // yet, so the server's own number is added once it is known.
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

    // The authority file holds the cookie for every display number, so it is ready before the
    // server picks its number.
    QProcess xauth;
    xauth.start(QStringLiteral("xauth"),
                {QStringLiteral("-q"), QStringLiteral("-f"), authority, QStringLiteral("add"),
                 QStringLiteral(":0"), QStringLiteral("MIT-MAGIC-COOKIE-1"), cookie});
    if (!xauth.waitForFinished(10000) || xauth.exitCode() != 0) {
        m_error = QStringLiteral("xauth failed: ") + QString::fromLocal8Bit(xauth.readAllStandardError());
        return false;
    }

    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        m_error = QStringLiteral("no pipe");
        return false;
    }
    arguments[1] = QString::number(pipeEnds[1]);
    std::vector<QByteArray> held;
    held.push_back(QByteArrayLiteral("Xvfb"));
    for (const QString& argument : arguments)
        held.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& argument : held)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    m_server = fork();
    if (m_server == 0) {
        close(pipeEnds[0]);
        execvp("Xvfb", argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    if (m_server < 0) {
        close(pipeEnds[0]);
        m_error = QStringLiteral("no process for Xvfb");
        return false;
    }
    const QString number = ReadDisplayNumber(pipeEnds[0]);
    close(pipeEnds[0]);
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
