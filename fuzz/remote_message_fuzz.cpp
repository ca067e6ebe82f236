// What a browser or a stranger on the home network can send the web remote: a message on the
// live channel, a pairing request, or a whole request as it arrives on the wire. The first byte
// picks which and how; the rest is the message, the request's body or the raw request.
//
//   selector % 3 == 0  live channel: the rest is the text of one message (as the socket hands
//                      it over, decoded from UTF-8)
//   selector % 3 == 1  pairing request: the rest is the JSON body of POST /api/pair; the other
//                      bits of the selector pick the Origin, the Content-Type and the sender's
//                      address. "@code@" in the body stands for the code in force, so the
//                      fuzzer reaches a pairing that succeeds.
//   selector % 3 == 2  the rest is a raw request: read by the gate's head parser, then, when
//                      the head is complete, answered as the server would (body cut to its
//                      stated length); "@code@" stands for the code here too.
//
// Nothing may crash, hang or leak, and every answer must be one the remote documents. The
// remote listens on loopback with no client, so the state feed runs as in service. The
// pairing guard's clock moves by hand, so the brake on guessing opens again now and then and
// every branch of it stays reachable.
#include "fuzz/FuzzEnvironment.h"
#include "model/HouseModel.h"
#include "remote/LiveMessage.h"
#include "remote/RemoteLimits.h"
#include "remote/RequestHead.h"
#include "remote/WebRemote.h"

#include <QCoreApplication>
#include <QJsonObject>

#include <cstdio>
#include <cstdlib>

namespace {

struct CRig
{
    CHouseModel model;
    std::unique_ptr<CWebRemote> remote;
    std::shared_ptr<CActor> actors[2];
    qint64 now = 0;
};

CRig* g_rig = nullptr;

[[noreturn]] void Fail(const char* what, int status = 0)
{
    std::fprintf(stderr, "remote message: %s (%d)\n", what, status);
    std::abort();
}

// An actor that nothing sends stays in Sending; put it back, so the next input can queue it.
void SettleActors(CRig& rig)
{
    while (rig.model.m_queue.Pop()) {
    }
    for (const std::shared_ptr<CActor>& actor : rig.actors) {
        actor->m_state = ActorState::Confirmed;
        actor->m_requestedValue = actor->m_confirmedValue.load();
    }
}

void CheckLiveReply(const QJsonObject& reply)
{
    const QString type = reply.value("type").toString();
    if (!reply.isEmpty() && type != QLatin1String("error") && type != QLatin1String("refused"))
        Fail("a live message was answered with something else than an error or a refusal");
}

void FuzzLiveMessage(CRig& rig, const QByteArray& text)
{
    CheckLiveReply(rig.remote->LiveReply(QString::fromUtf8(text), QStringLiteral("fuzzer")));
    SettleActors(rig);
}

void CheckStatus(int status, bool codeGiven)
{
    switch (status) {
    case 200:
        if (!codeGiven)
            Fail("paired without the code", status);
        break;
    case 400:
    case 403:
    case 415:
    case 429:
    case 503:
        break;
    default:
        Fail("a pairing request got an answer the remote does not give", status);
    }
}

void FuzzPairing(CRig& rig, quint8 selector, QByteArray body)
{
    CHttpRequest request;
    request.method = "POST";
    request.path = "/api/pair";
    request.peer = QHostAddress(QStringLiteral("192.168.1.%1").arg(1 + (selector >> 5)));
    request.headers.append(qMakePair(QByteArray("Host"), QByteArray("panel:8042")));
    if (selector & 0x04)
        request.headers.append(qMakePair(
            QByteArray("Origin"), QByteArray((selector & 0x08) ? "http://panel:8042" : "http://elsewhere")));
    request.headers.append(
        qMakePair(QByteArray("Content-Type"),
                  QByteArray((selector & 0x10) ? "application/json; charset=utf-8" : "text/plain")));
    const bool codeGiven = body.contains("@code@");
    if (codeGiven)
        body.replace("@code@", rig.remote->NewPairingCode().toLatin1());
    request.body = body.left(kMaxRequestBodyBytes);
    const CHttpReply reply = rig.remote->Handle(request);
    CheckStatus(reply.status, codeGiven);
}

void FuzzRawRequest(CRig& rig, QByteArray bytes)
{
    // The code has the placeholder's length, so a stated Content-Length stays true.
    if (bytes.contains("@code@"))
        bytes.replace("@code@", rig.remote->NewPairingCode().toLatin1());
    CRequestHead head;
    const HeadResult result = ParseRequestHead(bytes, head);
    if (result != HeadResult::Complete) {
        if (result != HeadResult::Incomplete && StatusOf(result) < 400)
            Fail("a refused head is answered without an error status", StatusOf(result));
        return;
    }
    if (head.contentLength < 0 || head.contentLength > kMaxRequestBodyBytes)
        Fail("a head with a body beyond the limit was let through", int(head.contentLength));
    head.request.body = bytes.mid(head.headBytes, int(head.contentLength));
    head.request.peer = QHostAddress(QStringLiteral("192.168.1.200"));
    const CHttpReply reply = head.upgrade ? rig.remote->CheckUpgrade(head.request).value_or(CHttpReply())
                                          : rig.remote->Handle(head.request);
    if (reply.status < 200 || reply.status > 599)
        Fail("an answer without a valid status", reply.status);
    SettleActors(rig);
}

// Devices paired by the fuzzer are let go again before the registry fills.
void ForgetDevices(CRig& rig)
{
    if (rig.remote->Devices().size() < 20)
        return;
    while (!rig.remote->Devices().empty())
        rig.remote->Revoke(rig.remote->Devices().front().id);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    const QString scratch = PrepareFuzzEnvironment();
    // Only the remote's own refusals would be logged; the fuzzer makes millions of them.
    qputenv("QT_LOGGING_RULES", "quorvel.remote.info=false");
    new QCoreApplication(*argc, *argv);
    g_rig = new CRig;
    CRig& rig = *g_rig;
    auto room = std::make_shared<CRoom>();
    room->m_name = QStringLiteral("Küche");
    rig.model.AppendRoom(room);
    rig.actors[0] = rig.model.AppendActor(*room, 40, 60);
    rig.actors[0]->m_name = QStringLiteral("Deckenlicht");
    rig.actors[1] = rig.model.AppendActor(*room, 120, 60);
    rig.actors[1]->m_kind = ActorKind::Dimmer;
    rig.actors[1]->m_name = QStringLiteral("Stehlampe");
    rig.remote = std::make_unique<CWebRemote>(rig.model, nullptr, scratch + QStringLiteral("/devices.json"));
    if (!rig.remote->Start(0, QHostAddress::LocalHost))
        Fail("the remote does not listen on loopback");
    // Numbers the actors as the house sent to a browser does: the switch is 1, the dimmer 2.
    rig.remote->House();
    rig.remote->Pairing() = CPairingGuard([] { return g_rig->now; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    CRig& rig = *g_rig;
    const quint8 selector = data[0];
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    // Twelve seconds an input: every fifth input of an address starts a new window.
    rig.now += 12000;
    switch (selector % 3) {
    case 0:
        FuzzLiveMessage(rig, rest);
        break;
    case 1:
        FuzzPairing(rig, selector, rest);
        break;
    default:
        FuzzRawRequest(rig, rest);
        break;
    }
    ForgetDevices(rig);
    // What the feed and the sockets posted (none has a client) is handled, so nothing piles up.
    QCoreApplication::processEvents();
    return 0;
}
