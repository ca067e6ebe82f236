#pragma once

#include "gateway/Protocol.h"

#include <QString>

#include <functional>

class CHouseModel;

// What one handshake learnt on the wire, before anything is stored.
struct CHandshakeResult
{
    bool m_replied = false; // a datagram came from the gateway's address
    bool m_genuine = false; // and it carried the right answer
    CHandshakeReply m_reply;
};

// The network half of a handshake: sends the request to port 7044 of `address` up to
// `attempts` times and waits `timeoutMs` for each, on a socket of its own that lives as long
// as the call. Touches no model and holds no lock, so it may run on any thread. `interrupted`,
// when given, is asked once per wait slice and ends the wait early (nothing replied then).
CHandshakeResult RunHandshake(const QString& address, int attempts, int timeoutMs,
                              const std::function<bool()>& interrupted = {});

// The model half: a genuine reply stores the address and the gateway's system list (in the
// model and the settings), connects, and asks the worker for a status pass at once. Any other
// result leaves demo mode on and stores nothing. Returns whether the gateway was proven. On
// the thread that owns the model's gateway settings (the user-interface thread in the program).
bool ApplyHandshake(CHouseModel& model, const QString& address, const CHandshakeResult& result);

// Both halves in one call, with the model's attempts and timeout. The address is taken
// without the blanks a user may have typed around it.
bool Handshake(CHouseModel& model, QString address);
