#pragma once

#include "platform/UdpSocket.h"

#include <atomic>
#include <cstdint>

enum class WaitOutcome
{
    Reply,         // a datagram of at least one byte from the gateway's address
    Nothing,       // the attempt's time ran out
    ReceiveFailed, // the socket reported an error
    Stopped,       // the stop flag was raised
};

// How long one attempt without a reply lasts: the timeout rounded up to whole wait slices, and
// never less than one slice.
int AttemptDurationMs(int timeoutMs);

// Reads and drops every datagram waiting on the socket: it arrived before the request about to
// be sent and cannot be its answer. Stops after kMaxStaleDatagrams, far more than a receive
// buffer holds, so a sender that floods the socket meanwhile cannot hold the caller here.
// Returns how many were dropped.
int DropWaitingDatagrams(CUdpSocket& socket);

// Waits out one attempt, taking a reply the moment it arrives. Empty datagrams and datagrams
// from any other address are read and dropped, and the wait goes on; however many of them
// come, the attempt ends on time. The stop flag is looked at least once per slice. `buffer` must hold
// kMaxDatagram bytes; `length` gets the reply's size. A socket that is not open sends nothing and just waits
// (demo mode).
WaitOutcome WaitForReply(CUdpSocket& socket, const in_addr& gateway, int timeoutMs,
                         const std::atomic<bool>* stop, uint8_t* buffer, long& length);
