#pragma once

#include "remote/HttpMessage.h"

#include <QByteArray>

// The gate's reading of a request's line and headers, before anything else sees the request:
// it decides whether the request may go on, within the limits of RemoteLimits.h. A pure
// function of the bytes received so far, so the fuzzer and the tests call it directly.
enum class HeadResult
{
    Incomplete,     // more bytes are needed
    Complete,       // head read into `request`; the body follows
    TooLarge,       // 431: the head passes kMaxRequestHeadBytes
    TooManyHeaders, // 431
    Malformed,      // 400
    BodyTooLarge,   // 413: Content-Length passes kMaxRequestBodyBytes
    ChunkedBody,    // 411: a body must say its length
};

struct CRequestHead
{
    CHttpRequest request; // method, path, query, headers
    int headBytes = 0;    // where the body starts
    qint64 contentLength = 0;
    bool upgrade = false; // asks for a WebSocket
};

HeadResult ParseRequestHead(const QByteArray& received, CRequestHead& head);
// The status code that answers a refused head.
int StatusOf(HeadResult result);
