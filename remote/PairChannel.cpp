#include "remote/PairChannel.h"

#include "remote/RemoteLimits.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

namespace {

const char kSocketName[] = "quorvel-mobile-hub.socket";
const char kPairRequest[] = "pair\n";
const char kRevokeRequest[] = "revoke ";
constexpr int kAnswerTimeoutMs = 5000;
// "revoke ", a device name of the longest kind in UTF-8 and the newline.
constexpr qint64 kMaxRequestLength = 7 + 4 * kMaxDeviceNameLength + 1;

bool PeerIsThisUser(qintptr descriptor)
{
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == ::getuid();
}

} // namespace

QString PairChannelPath()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.isEmpty())
        return QString();
    return QDir(QString::fromLocal8Bit(runtime)).filePath(QLatin1String(kSocketName));
}

CPairChannel::CPairChannel(std::function<QByteArray()> pair, std::function<QByteArray(const QString&)> revoke,
                           QObject* parent)
    : QObject(parent), m_pair(std::move(pair)), m_revoke(std::move(revoke))
{
}

QByteArray CPairChannel::Answer(const QByteArray& line)
{
    if (line == kPairRequest)
        return m_pair() + '\n';
    if (line.startsWith(kRevokeRequest) && line.endsWith('\n')) {
        const QString name = QString::fromUtf8(line.mid(int(sizeof kRevokeRequest) - 1).chopped(1)).trimmed();
        if (!name.isEmpty())
            return m_revoke(name) + '\n';
    }
    return QByteArray();
}

CPairChannel::~CPairChannel() = default;

bool CPairChannel::Listen(QString* error)
{
    const QString path = PairChannelPath();
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("XDG_RUNTIME_DIR is not set");
        return false;
    }
    // A socket left by a hub that did not end cleanly is taken over; a live hub answers on it.
    QLocalSocket probe;
    probe.connectToServer(path);
    if (probe.waitForConnected(200)) {
        if (error)
            *error = QStringLiteral("another hub of this user is running");
        return false;
    }
    QLocalServer::removeServer(path);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(path)) {
        if (error)
            *error = m_server->errorString();
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            if (!PeerIsThisUser(socket->socketDescriptor())) {
                socket->abort();
                continue;
            }
            QTimer::singleShot(kAnswerTimeoutMs, socket, [socket] { socket->abort(); });
            connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                if (!socket->canReadLine()) {
                    if (socket->bytesAvailable() > kMaxRequestLength)
                        socket->abort();
                    return;
                }
                socket->write(Answer(socket->readLine(kMaxRequestLength + 1)));
                socket->disconnectFromServer();
            });
        }
    });
    return true;
}

namespace {

QByteArray AskHub(const QByteArray& request, QString& error)
{
    const QString path = PairChannelPath();
    if (path.isEmpty()) {
        error = QStringLiteral("XDG_RUNTIME_DIR is not set");
        return QByteArray();
    }
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(kAnswerTimeoutMs)) {
        error = socket.errorString();
        return QByteArray();
    }
    socket.write(request);
    socket.waitForBytesWritten(kAnswerTimeoutMs);
    QByteArray answer;
    while (!answer.contains('\n') && socket.waitForReadyRead(kAnswerTimeoutMs))
        answer += socket.readAll();
    if (!answer.contains('\n')) {
        error = QStringLiteral("the hub did not answer");
        return QByteArray();
    }
    return answer.left(answer.indexOf('\n'));
}

} // namespace

QByteArray AskHubForCode(QString& error)
{
    return AskHub(kPairRequest, error);
}

QByteArray AskHubToRevoke(const QString& name, QString& error)
{
    // A name cannot hold a line break, so it cannot end the request early.
    QString oneLine = name.trimmed();
    oneLine.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    return AskHub(kRevokeRequest + oneLine.toUtf8() + '\n', error);
}
