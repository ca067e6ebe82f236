#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;

// How "quorvel-mobile --pair" asks the running hub for a fresh pairing code, and
// "quorvel-mobile --revoke NAME" has it forget a device: a local socket in the user's runtime
// folder (XDG_RUNTIME_DIR, which only that user can enter), made user-only itself, and every
// peer's user id checked against the hub's own before it is answered. A request is one line,
// "pair" or "revoke NAME" (the name in UTF-8); the answer is one line of JSON.
QString PairChannelPath();

class CPairChannel : public QObject
{
    Q_OBJECT
public:
    // pair and revoke: called for each accepted request; return the JSON line to send back.
    CPairChannel(std::function<QByteArray()> pair, std::function<QByteArray(const QString& name)> revoke,
                 QObject* parent = nullptr);
    ~CPairChannel() override;
    // False when the socket cannot be made (another hub of this user runs, or no runtime folder).
    bool Listen(QString* error = nullptr);

private:
    QByteArray Answer(const QByteArray& line);

    std::function<QByteArray()> m_pair;
    std::function<QByteArray(const QString&)> m_revoke;
    QLocalServer* m_server = nullptr;
};

// The client side: asks the hub and returns its answer; empty, with `error`, when there is
// no hub to ask.
QByteArray AskHubForCode(QString& error);
QByteArray AskHubToRevoke(const QString& name, QString& error);
