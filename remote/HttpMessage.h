#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPair>

// A request and an answer as the web remote sees them, free of the HTTP library's own types,
// so that only the adapter (HttpAdapter.cpp) speaks that library's language.
struct CHttpRequest
{
    QByteArray method; // upper case, as sent
    QByteArray path;   // the target without its query, percent-encoding left as sent
    QByteArray query;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QHostAddress peer;

    // The first header of that name (compared without case); empty when none.
    QByteArray Header(const QByteArray& name) const;
    // The value of one cookie of the Cookie headers; empty when none.
    QByteArray Cookie(const QByteArray& name) const;
};

struct CHttpReply
{
    int status = 200;
    QByteArray contentType;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;

    void AddHeader(const QByteArray& name, const QByteArray& value)
    {
        headers.append(qMakePair(name, value));
    }

    static CHttpReply Text(int status, const QByteArray& text);
    static CHttpReply Json(int status, const QByteArray& json);
};

// The reason phrase of the status codes the remote answers with.
QByteArray StatusText(int status);
// A whole HTTP/1.1 answer with "Connection: close", for what the gate answers itself.
QByteArray SerializeReply(const CHttpReply& reply);
