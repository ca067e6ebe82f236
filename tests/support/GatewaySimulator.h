#pragma once

#include <QString>

#include <sys/types.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// What the simulator is started with. Every field maps to one command-line option of
// quorvel-gateway-sim (see its --help):
//   m_address           --address; empty picks a random free address in 127.0.0.0/8, so test
//                       programs running side by side on one machine keep out of each other's way
//   m_systems           --systems, comma-separated; unset reports the eleven default systems
//   m_silent            --silent: answers nothing
//   m_silentFrames      --silent-frames: answers handshakes, no actor frames
//   m_wrongAnswer       --wrong-answer: the handshake answer differs in its last byte
//   m_skipFirst         --skip-first N: the first N handshakes and the first N frames go unanswered
//   m_dropPercent       --drop, with m_seed as --seed: drops that share of all requests
//   m_delayMs           --delay: every answer goes out that much later
//   m_replyPort         --reply-port: answers come from this port (0: any free one)
//   m_replyAddress      --reply-address: answers come from this other loopback address
//   m_recordCount       --record-count: the record count the handshake reply claims
//   m_truncateReply     --truncate-reply: the handshake reply is cut to that many bytes
//   m_unterminatedNames --unterminated-names: record names without an ending zero byte
//   m_extraArguments    passed on as they are
struct CSimulatorOptions
{
    std::string m_address;
    bool m_hasSystems = false;
    std::vector<std::string> m_systems;
    bool m_silent = false;
    bool m_silentFrames = false;
    bool m_wrongAnswer = false;
    int m_skipFirst = 0;
    double m_dropPercent = 0;
    unsigned m_seed = 1;
    int m_delayMs = 0;
    int m_replyPort = -1;
    std::string m_replyAddress;
    int m_recordCount = -1;
    int m_truncateReply = -1;
    bool m_unterminatedNames = false;
    std::vector<std::string> m_extraArguments;
};

// Options with one change made, for tables of cases:
//   SimulatorOptions([](CSimulatorOptions& o) { o.m_wrongAnswer = true; })
template <class Change> CSimulatorOptions SimulatorOptions(Change change)
{
    CSimulatorOptions options;
    change(options);
    return options;
}

// Runs quorvel-gateway-sim as a child process for one test: Start waits for its "ready" line,
// Stop (also on destruction) ends it with SIGTERM and waits for it. Every line it prints is
// kept, so a test can see which frames it served.
class CGatewaySimulator
{
public:
    explicit CGatewaySimulator(CSimulatorOptions options = {});
    ~CGatewaySimulator();
    CGatewaySimulator(const CGatewaySimulator&) = delete;
    CGatewaySimulator& operator=(const CGatewaySimulator&) = delete;

    // False when the simulator did not come up; its output then tells why (Output()).
    bool Start(int timeoutMs = 5000);
    void Stop();
    bool IsRunning() const;

    // The loopback address it listens on, as the program's settings would hold it.
    const std::string& Address() const { return m_address; }
    QString AddressText() const { return QString::fromStdString(m_address); }

    std::vector<std::string> Lines() const;
    std::string Output() const;
    // Lines printed so far that contain `text`. The simulator prints a line just before it
    // answers, so count after Stop() (or wait with WaitForLines) to be sure every line is in.
    int CountLines(const std::string& text) const;
    // Waits until at least `count` lines contain `text`; false when the time ran out.
    bool WaitForLines(const std::string& text, int count = 1, int timeoutMs = 3000) const;

    // A random address in 127.0.0.0/8 (never 127.0.0.1), and another one next to `address`,
    // for replies that come from elsewhere.
    static std::string RandomLoopbackAddress();
    static std::string OtherLoopbackAddress(const std::string& address);

private:
    std::vector<std::string> Arguments() const;
    bool Launch();
    void ReadOutput(int fd);

    CSimulatorOptions m_options;
    std::string m_address;
    pid_t m_pid = -1;
    std::thread m_reader;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<std::string> m_lines;
    bool m_outputClosed = false;
};
