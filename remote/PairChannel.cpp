#include "remote/PairChannel.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

namespace {

const char kSocketName[] = "quorvel-mobile-hub.socket";
const char kRequest[] = "pair\n";
constexpr int kAnswerTimeoutMs = 5000;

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

CPairChannel::CPairChannel(std::function<QByteArray()> answer, QObject* parent)
    : QObject(parent), m_answer(std::move(answer))
{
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
                    if (socket->bytesAvailable() > 64)
                        socket->abort();
                    return;
                }
                if (socket->readLine(64) == kRequest)
                    socket->write(m_answer() + '\n');
                socket->disconnectFromServer();
            });
        }
    });
    return true;
}

QByteArray AskHubForCode(QString& error)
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
    socket.write(kRequest);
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
