#include "remote/WebRemote.h"

#include "remote/LiveMessage.h"
#include "remote/RemoteLimits.h"
#include "remote/RemoteLog.h"
#include "remote/WebTexts.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

// The HTTP side of the web remote: which request gets what. Every answer but the pairing page's
// own files and the pairing request itself needs a paired device's token.

namespace {

const char kTokenCookie[] = "quorvel_token";
// Ten years: the device stays paired until it is revoked.
const char kCookieLifetime[] = "315360000";
const char kPairingPage[] = "pair.html";
// A picture's URL names its file's identity, so what a browser cached under it never changes.
const char kImmutable[] = "private, max-age=31536000, immutable";

// The web app's files, as Qt resources under :/web/, and who may have them.
struct CAsset
{
    const char* name;
    const char* type;
    bool beforePairing;
};
constexpr CAsset kAssets[] = {
    {"index.html", "text/html; charset=utf-8", false},
    {"pair.html", "text/html; charset=utf-8", true},
    {"remote.css", "text/css; charset=utf-8", true},
    {"pair.js", "text/javascript; charset=utf-8", true},
    {"plan.js", "text/javascript; charset=utf-8", false},
    {"live.js", "text/javascript; charset=utf-8", false},
    {"app.js", "text/javascript; charset=utf-8", false},
    {"sending-mark.svg", "image/svg+xml", false},
};

const CAsset* FindAsset(const QByteArray& name)
{
    for (const CAsset& asset : kAssets) {
        if (name == asset.name)
            return &asset;
    }
    return nullptr;
}

// Every answer carries these: no script, style or picture from anywhere else, no framing.
void AddCommonHeaders(CHttpReply& reply)
{
    reply.AddHeader("Content-Security-Policy", "default-src 'self'; frame-ancestors 'none'");
    reply.AddHeader("X-Content-Type-Options", "nosniff");
    reply.AddHeader("Referrer-Policy", "no-referrer");
    reply.AddHeader("X-Frame-Options", "DENY");
}

// A state-changing request must come from a page of this very server: a page elsewhere that a
// paired browser visits could otherwise make it send commands with its cookie. Behind a
// reverse proxy with TLS the origin is https with the same host.
bool FromOwnOrigin(const CHttpRequest& request)
{
    const QByteArray origin = request.Header("Origin");
    const QByteArray host = request.Header("Host");
    if (origin.isEmpty() || host.isEmpty())
        return false;
    return origin == "http://" + host || origin == "https://" + host;
}

CHttpReply Refusal(int status)
{
    return CHttpReply::Text(status, StatusText(status));
}

} // namespace

QString CWebRemote::DeviceOf(const CHttpRequest& request)
{
    const QByteArray token = request.Cookie(kTokenCookie);
    return token.isEmpty() ? QString() : m_devices.Verify(token);
}

CHttpReply CWebRemote::Handle(const CHttpRequest& request)
{
    CHttpReply reply;
    const bool paired = !DeviceOf(request).isEmpty();
    const QByteArray path = request.path;
    const bool read = request.method == "GET" || request.method == "HEAD";

    if (request.method == "POST" && path == "/api/pair") {
        reply = Pair(request);
    } else if (!read && request.method != "POST") {
        reply = Refusal(405);
    } else if (path.startsWith("/app/") && FindAsset(path.mid(5)) && FindAsset(path.mid(5))->beforePairing) {
        reply = read ? Asset(QString::fromLatin1(path.mid(5))) : Refusal(405);
    } else if (!paired) {
        // The pairing page says how to pair; its status says this request was not served.
        reply = path == "/" ? Asset(QString::fromLatin1(kPairingPage), 401) : Refusal(401);
    } else if (!read) {
        reply = Refusal(405);
    } else if (path == "/" || path == "/index.html") {
        reply = Asset(QStringLiteral("index.html"));
    } else if (path.startsWith("/app/") && FindAsset(path.mid(5))) {
        reply = Asset(QString::fromLatin1(path.mid(5)));
    } else if (path == "/api/house") {
        QJsonObject house = House();
        house.insert("seq", m_feed.Sequence());
        reply = CHttpReply::Json(200, QJsonDocument(house).toJson(QJsonDocument::Compact));
    } else if (path.startsWith("/api/picture/") && path.endsWith(".png")) {
        reply = Picture(request, path.mid(13, path.size() - 13 - 4));
    } else {
        reply = Refusal(404);
    }

    if (reply.status >= 400)
        qCInfo(lcRemote, "%d for %s %s from %s", reply.status, request.method.constData(),
               path.left(200).constData(), qUtf8Printable(request.peer.toString()));
    if (!reply.headers.contains(qMakePair(QByteArray("Cache-Control"), QByteArray(kImmutable))))
        reply.AddHeader("Cache-Control", "no-store");
    AddCommonHeaders(reply);
    if (request.method == "HEAD")
        reply.body.clear();
    return reply;
}

std::optional<CHttpReply> CWebRemote::CheckUpgrade(const CHttpRequest& request)
{
    if (request.method != "GET" || request.path != "/api/live")
        return Refusal(404);
    if (DeviceOf(request).isEmpty())
        return Refusal(401);
    if (!FromOwnOrigin(request))
        return Refusal(403);
    return std::nullopt;
}

CHttpReply CWebRemote::Asset(const QString& name, int status)
{
    const CAsset* asset = FindAsset(name.toLatin1());
    QFile file(QStringLiteral(":/web/") + name);
    if (!asset || !file.open(QIODevice::ReadOnly))
        return Refusal(404);
    CHttpReply reply;
    reply.status = status;
    reply.contentType = asset->type;
    reply.body = file.readAll();
    if (name.endsWith(QLatin1String(".html")))
        reply.body = FillTexts(reply.body);
    return reply;
}

CHttpReply CWebRemote::Picture(const CHttpRequest& request, const QByteArray& key)
{
    const QByteArray etag = '"' + key + '"';
    if (request.Header("If-None-Match") == etag) {
        CHttpReply reply;
        reply.status = 304;
        reply.AddHeader("ETag", etag);
        reply.AddHeader("Cache-Control", kImmutable);
        return reply;
    }
    const QByteArray png = m_pictures.Png(QString::fromLatin1(key));
    if (png.isEmpty())
        return Refusal(404);
    CHttpReply reply;
    reply.contentType = "image/png";
    reply.body = png;
    reply.AddHeader("ETag", etag);
    reply.AddHeader("Cache-Control", kImmutable);
    return reply;
}

CHttpReply CWebRemote::Pair(const CHttpRequest& request)
{
    if (!FromOwnOrigin(request))
        return Refusal(403);
    if (!request.Header("Content-Type").startsWith("application/json"))
        return Refusal(415);
    if (!JsonDepthWithin(request.body, kMaxJsonDepth))
        return Refusal(400);
    const QJsonDocument document = QJsonDocument::fromJson(request.body);
    const QJsonValue code = document.object().value("code");
    const QJsonValue device = document.object().value("device");
    if (!document.isObject() || !code.isString() || (!device.isUndefined() && !device.isString()))
        return Refusal(400);
    QString name = device.toString().simplified().left(kMaxDeviceNameLength);
    if (name.isEmpty())
        name = QStringLiteral("Browser");

    switch (m_pairing.Try(request.peer, code.toString())) {
    case CPairingGuard::Attempt::Paused: {
        CHttpReply reply = Refusal(429);
        const qint64 seconds = (m_pairing.PauseRemainingMs(request.peer) + 999) / 1000;
        reply.AddHeader("Retry-After", QByteArray::number(qMax<qint64>(1, seconds)));
        return reply;
    }
    case CPairingGuard::Attempt::Wrong:
        return Refusal(403);
    case CPairingGuard::Attempt::Accepted:
        break;
    }
    QString id;
    const QByteArray token = m_devices.Pair(name, &id);
    if (token.isEmpty())
        return Refusal(503);
    qCInfo(lcRemote, "device %s (%s) paired from %s", qUtf8Printable(id), qUtf8Printable(name),
           qUtf8Printable(request.peer.toString()));
    emit devicesChanged();
    CHttpReply reply =
        CHttpReply::Json(200, QJsonDocument(QJsonObject{{"device", id}, {"name", name}}).toJson());
    reply.AddHeader("Set-Cookie", QByteArray(kTokenCookie) + '=' + token +
                                      "; Path=/; Max-Age=" + kCookieLifetime + "; HttpOnly; SameSite=Strict");
    return reply;
}
