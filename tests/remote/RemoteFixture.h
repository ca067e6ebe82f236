#pragma once

#include "gateway/SendWorker.h"
#include "remote/WebRemote.h"
#include "tests/support/TestProject.h"

#include <QByteArray>
#include <QList>
#include <QTemporaryDir>
#include <QWebSocket>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Runs the event loop until `done` holds or `timeoutMs` passed; returns whether it held.
bool SpinUntil(const std::function<bool()>& done, int timeoutMs = 3000);

// An answer as it came over the wire.
struct CWireReply
{
    int status = 0;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QByteArray Header(const QByteArray& name) const;
};

// Sends raw bytes to a port of loopback and reads until the server closes.
CWireReply SendRaw(quint16 port, const QByteArray& bytes, int timeoutMs = 3000);

// A browser's live channel: the messages it received, in order.
class CLiveClient
{
public:
    CLiveClient(quint16 port, const QByteArray& cookie, const QByteArray& origin);
    bool WaitOpen();
    QWebSocket& Socket() { return m_socket; }
    QList<QJsonObject> m_messages;
    bool m_closed = false;

private:
    QWebSocket m_socket;
};

// A web remote on loopback over a test project of one room with a switch and a dimmer; the
// worker runs in demo mode with short waits, so every command fails quickly.
class RemoteFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    quint16 Port() const { return m_remote->Port(); }
    QByteArray Origin() const { return "http://127.0.0.1:" + QByteArray::number(Port()); }
    QByteArray Get(const QByteArray& path, const QByteArray& cookie = QByteArray()) const;
    QByteArray PairRequest(const QByteArray& json, const QByteArray& origin) const;
    // Pairs a device and returns its "Cookie" header value.
    QByteArray PairDevice(const QString& name = QStringLiteral("Testgerät"));
    int SwitchId();

    QTemporaryDir m_folder;
    CTestProject m_project;
    std::shared_ptr<CActor> m_switch;
    std::shared_ptr<CActor> m_dimmer;
    std::unique_ptr<CSendWorker> m_worker;
    std::unique_ptr<CWebRemote> m_remote;
};
