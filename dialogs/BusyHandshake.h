#pragma once

#include <QString>

class CHouseModel;

// Runs the gateway handshake (gateway/Handshake.h) with address under a busy cursor and returns its result.
// The handshake waits on a helper thread so the windows keep painting meanwhile; user input is held back
// until it ends, so the program stays as blocked for the user as a plain call would leave it, without a
// frozen, unpainted window.
bool RunHandshakeBusy(CHouseModel& model, const QString& address);

// True while RunHandshakeBusy waits (the main window refuses to close meanwhile).
bool IsHandshakeRunning();
