#pragma once

#include <QtGlobal>

// What the web remote accepts from the network, in one place: every limit the server enforces
// against a client that misbehaves, by mistake or on purpose.

// Open connections of every kind together (pages, API, live channels); one more is refused.
constexpr int kMaxConnections = 64;
// A request's line and headers together, and how many headers it may carry.
constexpr int kMaxRequestHeadBytes = 8 * 1024;
constexpr int kMaxRequestHeaders = 48;
// A request's body (only the pairing request has one).
constexpr int kMaxRequestBodyBytes = 4 * 1024;
// Everything one HTTP connection may send over its life; a client that wants more reconnects.
constexpr qint64 kMaxConnectionBytes = 256 * 1024;
// A request's head must have arrived this long after the connection opened or the last answer.
constexpr int kHeadTimeoutMs = 5000;
// An HTTP connection that says nothing for this long is closed.
constexpr int kIdleTimeoutMs = 30000;

// One message from a browser on the live channel, and the nesting its JSON may have.
constexpr int kMaxLiveMessageBytes = 1024;
constexpr int kMaxJsonDepth = 4;
// A browser that does not read what it is sent is dropped once this much waits for it.
constexpr qint64 kMaxPendingLiveBytes = 4 * 1024 * 1024;

// Pairing: the one-time code's life, and the attempts one address may make.
constexpr int kPairingCodeLifetimeMs = 5 * 60 * 1000;
constexpr int kPairAttemptsPerWindow = 5;
constexpr int kPairAttemptWindowMs = 60 * 1000;
constexpr int kPairPauseMs = 60 * 1000;
constexpr int kMaxDeviceNameLength = 64;
// Paired devices kept; pairing one more is refused until one is revoked.
constexpr int kMaxPairedDevices = 100;
