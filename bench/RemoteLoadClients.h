#pragma once

// The browsers of the web remote's load benchmark: a process of their own (the benchmark's
// program started again with --clients), so the program's side can be pinned to its cores and
// its memory read alone. Each client is a paired device's live channel; it toggles its own
// switch at a steady rate and checks every message it hears.
//
// The conversation with the program's side runs over the child's standard streams:
//   child  -> "open"        every client has the whole house
//   child  -> "stopped"     the clients sent their last command
//   parent -> "<seq>"       the number of the last state message the hub sent
//   child  -> "{...}"       one JSON line with the figures, when every client heard that
//                           message (or ten seconds passed), and then it ends
// Beside it the child writes, for each client and switch, the receipt times of the switch's
// "confirmed" messages, so the program's side can set them against the worker's outcomes.

#include <QString>

#include <cstdint>

// The receipt-times file: records of {int32 client, int32 actor id, int32 count} and then
// count int64 receipt times (steady clock, nanoseconds), one record per client and actor.
struct CReceiptRecord
{
    int32_t client;
    int32_t actorId;
    int32_t count;
};

// The name of client i's switch in the benchmark's house.
QString LoadSwitchName(int client);

struct CLoadClientOptions
{
    int port = 0;
    QString tokensPath; // one cookie ("name=value") a line, a client each
    int seconds = 60;
    int rate = 5; // commands a second, each client
    QString receiptsPath;
};

// Runs the clients under a QCoreApplication of the caller's; returns the process's status.
int RunLoadClients(const CLoadClientOptions& options);

// Nanoseconds on the steady clock, the one clock both sides read.
int64_t SteadyNanoseconds();
