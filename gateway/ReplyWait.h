#pragma once

#include "platform/UdpSocket.h"

#include <cstdint>
#include <functional>

enum class WaitOutcome
{
    Reply,         // a datagram of at least one byte from the gateway's address
    Nothing,       // the attempt's time ran out
    ReceiveFailed, // the socket reported an error
    Stopped,       // the watch's interruption asked the wait to end
};

// What a caller wants to know while it waits, beyond the outcome.
struct CReplyWatch
{
    // Asked at least once per wait slice; true ends the wait (Stopped).
    std::function<bool()> m_interrupted;
    // The program's own datagrams that came back to it and were dropped: frames sent to an
    // address of this machine while this socket itself holds the port they went to.
    int m_ownDatagrams = 0;
};

// How long one attempt without a reply lasts: the timeout rounded up to whole wait slices, and
// never less than one slice.
int AttemptDurationMs(int timeoutMs);

// Reads and drops every datagram waiting on the socket: it arrived before the request about to
// be sent and cannot be its answer. Stops after kMaxStaleDatagrams, far more than a receive
// buffer holds, so a sender that floods the socket meanwhile cannot hold the caller here.
// Returns how many were dropped.
int DropWaitingDatagrams(CUdpSocket& socket);

// Whether a datagram from `sender` is one this socket sent itself: it comes from the socket's
// own port at an address of this machine.
bool IsOwnDatagram(CUdpSocket& socket, const sockaddr_in& sender);

// Waits out one attempt, taking a reply the moment it arrives. Empty datagrams, datagrams from
// any other address and the socket's own datagrams are read and dropped, and the wait goes on;
// however many of them come, the attempt ends on time. `buffer` must hold kMaxDatagram bytes;
// `length` gets the reply's size. A socket that is not open sends nothing and just waits (demo
// mode).
WaitOutcome WaitForReply(CUdpSocket& socket, const in_addr& gateway, int timeoutMs, uint8_t* buffer,
                         long& length, CReplyWatch* watch = nullptr);
