#pragma once

#include "tests/support/NetworkRig.h"

#include <QString>

#include <sys/types.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Runs quorvel-gateway-sim as a child process for one test: Start waits for its "ready" line,
// Stop (also on destruction) ends it with SIGTERM and waits for it. Every line it prints is
// kept, so a test can see which frames it served.
//
// The arguments are the simulator's own options, passed on as they are (its --help lists
// them); the wrapper adds only where it listens: --address of its host and, on the rig's
// second host, --peer with the program's address.
class CGatewaySimulator
{
public:
    explicit CGatewaySimulator(std::vector<std::string> arguments = {},
                               CGatewayHost host = CGatewayHost::Pick());
    ~CGatewaySimulator();
    CGatewaySimulator(const CGatewaySimulator&) = delete;
    CGatewaySimulator& operator=(const CGatewaySimulator&) = delete;

    // False when the simulator did not come up; its output then tells why (Output()).
    bool Start(int timeoutMs = 5000);
    void Stop();
    bool IsRunning() const;

    const CGatewayHost& Host() const { return m_host; }
    // The address it listens on, as the program's settings would hold it.
    const std::string& Address() const { return m_host.Address(); }
    QString AddressText() const { return QString::fromStdString(Address()); }

    std::vector<std::string> Lines() const;
    std::string Output() const;
    // Lines printed so far that contain `text`. The simulator prints a line just before it
    // answers, so count after Stop() (or wait with WaitForLines) to be sure every line is in.
    int CountLines(const std::string& text) const;
    // Waits until at least `count` lines contain `text`; false when the time ran out.
    bool WaitForLines(const std::string& text, int count = 1, int timeoutMs = 3000) const;

private:
    std::vector<std::string> Arguments() const;
    bool Launch();
    void ReadOutput(int fd);

    std::vector<std::string> m_arguments;
    CGatewayHost m_host;
    pid_t m_pid = -1;
    std::thread m_reader;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<std::string> m_lines;
    bool m_outputClosed = false;
};
