#pragma once

#include <QString>

#include <atomic>

class CHouseModel;

// Runs the gateway handshake (gateway/Handshake.h) with address under a busy cursor and returns its result.
// The handshake waits on a helper thread so the windows keep painting meanwhile; user input is held back
// until it ends, so the program stays as blocked for the user as a plain call would leave it, without a
// frozen, unpainted window.
bool RunHandshakeBusy(CHouseModel& model, const QString& address);

// The connect dialog's form: input goes on (the dialog disables what must not be pressed
// meanwhile) under a busy arrow, and the handshake ends at its next wait slice once `cancel` is
// raised, failed. The worker is never waited for, so the handshake starts at once.
bool RunHandshakeBusy(CHouseModel& model, const QString& address, const std::atomic<bool>& cancel);

// True while RunHandshakeBusy waits (the main window refuses to close meanwhile).
bool IsHandshakeRunning();
