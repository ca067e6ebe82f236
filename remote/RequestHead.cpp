#include "remote/RequestHead.h"

#include "remote/RemoteLimits.h"

namespace {

bool IsToken(const QByteArray& text)
{
    if (text.isEmpty())
        return false;
    for (char c : text) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
        if (!ok)
            return false;
    }
    return true;
}

bool HasControl(const QByteArray& text)
{
    for (char c : text) {
        if ((uchar(c) < 0x20 && c != '\t') || c == 0x7f)
            return true;
    }
    return false;
}

bool ParseRequestLine(const QByteArray& line, CHttpRequest& request)
{
    const QList<QByteArray> parts = line.split(' ');
    if (parts.size() != 3 || !IsToken(parts[0]) || !parts[1].startsWith('/') || HasControl(parts[1]) ||
        (parts[2] != "HTTP/1.1" && parts[2] != "HTTP/1.0"))
        return false;
    request.method = parts[0];
    const int question = parts[1].indexOf('?');
    request.path = question < 0 ? parts[1] : parts[1].left(question);
    request.query = question < 0 ? QByteArray() : parts[1].mid(question + 1);
    return true;
}

} // namespace

HeadResult ParseRequestHead(const QByteArray& received, CRequestHead& head)
{
    const int end = received.indexOf("\r\n\r\n");
    if (end < 0)
        return received.size() > kMaxRequestHeadBytes ? HeadResult::TooLarge : HeadResult::Incomplete;
    if (end + 4 > kMaxRequestHeadBytes)
        return HeadResult::TooLarge;

    head = CRequestHead();
    const QList<QByteArray> lines = received.left(end).split('\n');
    if (lines.isEmpty())
        return HeadResult::Malformed;
    for (int i = 0; i < lines.size(); ++i) {
        if (!lines[i].endsWith('\r') && i + 1 < lines.size())
            return HeadResult::Malformed;
    }
    if (!ParseRequestLine(lines[0].chopped(lines[0].endsWith('\r') ? 1 : 0), head.request))
        return HeadResult::Malformed;
    if (lines.size() - 1 > kMaxRequestHeaders)
        return HeadResult::TooManyHeaders;

    bool sawLength = false;
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].endsWith('\r') ? lines[i].chopped(1) : lines[i];
        const int colon = line.indexOf(':');
        if (colon <= 0)
            return HeadResult::Malformed;
        const QByteArray name = line.left(colon);
        const QByteArray value = line.mid(colon + 1).trimmed();
        // Folded lines and odd names are how requests are smuggled past one parser into another.
        if (!IsToken(name) || HasControl(value))
            return HeadResult::Malformed;
        head.request.headers.append(qMakePair(name, value));

        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) {
            bool ok = false;
            const qint64 length = value.toLongLong(&ok);
            if (!ok || length < 0 || sawLength || value.startsWith('+'))
                return HeadResult::Malformed;
            sawLength = true;
            if (length > kMaxRequestBodyBytes)
                return HeadResult::BodyTooLarge;
            head.contentLength = length;
        } else if (name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0) {
            return HeadResult::ChunkedBody;
        } else if (name.compare("Upgrade", Qt::CaseInsensitive) == 0) {
            head.upgrade = value.compare("websocket", Qt::CaseInsensitive) == 0;
            if (!head.upgrade)
                return HeadResult::Malformed;
        }
    }
    head.headBytes = end + 4;
    return HeadResult::Complete;
}

int StatusOf(HeadResult result)
{
    switch (result) {
    case HeadResult::TooLarge:
    case HeadResult::TooManyHeaders:
        return 431;
    case HeadResult::BodyTooLarge:
        return 413;
    case HeadResult::ChunkedBody:
        return 411;
    default:
        return 400;
    }
}
