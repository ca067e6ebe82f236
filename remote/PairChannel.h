#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;

// How "quorvel-mobile --pair" asks the running hub for a fresh pairing code: a local socket in
// the user's runtime folder (XDG_RUNTIME_DIR, which only that user can enter), made user-only
// itself, and every peer's user id checked against the hub's own before it is answered.
QString PairChannelPath();

class CPairChannel : public QObject
{
    Q_OBJECT
public:
    // answer: called for each accepted request; returns the JSON line to send back.
    CPairChannel(std::function<QByteArray()> answer, QObject* parent = nullptr);
    ~CPairChannel() override;
    // False when the socket cannot be made (another hub of this user runs, or no runtime folder).
    bool Listen(QString* error = nullptr);

private:
    std::function<QByteArray()> m_answer;
    QLocalServer* m_server = nullptr;
};

// The client side: asks the hub and returns its answer; empty, with `error`, when there is
// no hub to ask.
QByteArray AskHubForCode(QString& error);
