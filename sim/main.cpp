// quorvel-gateway-sim: a stand-in for the Quorvel Q-40 gateway on this machine.
#include "gateway/Protocol.h"
#include "platform/UdpSocket.h"
#include "sim/SimGateway.h"
#include "sim/SimOptions.h"

#include <arpa/inet.h>
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Datagrams read from one socket before the answers that are due go out.
constexpr int kReadsPerTurn = 64;

// An answer waits here until its due time. It keeps its own copy of the bytes, since the receive
// buffer is overwritten by the next datagram. The socket is only pointed to: it is one of main's
// three, which are declared before the list and so outlive it.
struct CPendingAnswer
{
    Clock::time_point m_due;
    CUdpSocket* m_socket;
    sockaddr_in m_to;
    std::vector<uint8_t> m_bytes;
    // What the line printed when it goes out calls it; null for an answer sent at once, which
    // the request's own line already announced.
    const char* m_kind;
};

// The flush after each line lets a program that reads this through a pipe see it at once; stdout
// to a pipe is otherwise held back in blocks.
void PrintLine(const std::string& line)
{
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// On failure the reason goes to stderr and main ends with status 2, which tells a port that can't
// be had from a bad command line (status 1).
bool Listen(CUdpSocket& socket, in_addr address, uint16_t port, const std::string& what)
{
    if (socket.Open() && socket.Bind(address, port))
        return true;
    char text[INET_ADDRSTRLEN] = "?";
    inet_ntop(AF_INET, &address, text, sizeof text);
    std::fprintf(stderr, "quorvel-gateway-sim: cannot bind %s to %s:%u: %s\n", what.c_str(), text, port,
                 std::strerror(errno));
    return false;
}

// The result is a timeout for poll, so it must not be negative: poll would then wait without
// limit. An overdue answer gives 0. One due in 5 seconds gives 1000, so the loop wakes each
// second, finds nothing due and waits again.
int MillisecondsUntil(Clock::time_point due)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due - Clock::now()).count();
    return int(std::clamp<long long>(left, 0, 1000));
}

} // namespace

int main(int argc, char** argv)
{
    CSimOptions options;
    std::string error;
    switch (ParseSimOptions(argc, argv, options, error)) {
    case ParseResult::Help:
        std::fputs(SimHelpText().c_str(), stdout);
        return 0;
    case ParseResult::Error:
        std::fprintf(stderr, "quorvel-gateway-sim: %s\n", error.c_str());
        return 1;
    case ParseResult::Run:
        break;
    }

    // Signals arrive as readable data, so the loop below stops between two datagrams.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Blocking has to come first: an unblocked SIGINT or SIGTERM would take its default action and
    // end the process before the loop could read it.
    sigprocmask(SIG_BLOCK, &stopSignals, nullptr);
    // With SIGPIPE ignored, printing to a pipe whose reader has gone fails with an error instead
    // of ending the simulator.
    signal(SIGPIPE, SIG_IGN);
    const int signalFd = signalfd(-1, &stopSignals, SFD_CLOEXEC);

    CUdpSocket handshake, frames, answers;
    if (!Listen(handshake, options.m_address, kHandshakePort, "the handshake port") ||
        !Listen(frames, options.m_address, kActorPort, "the actor port"))
        return 2;
    // Either option makes the answers come from somewhere other than the port asked, which needs a
    // third socket. With only a reply address given, the port is still -1 and becomes 0 below, so
    // the system picks a free one.
    const bool ownAnswerSocket = options.m_replyPort >= 0 || options.m_hasReplyAddress;
    if (ownAnswerSocket &&
        !Listen(answers, options.m_hasReplyAddress ? options.m_replyAddress : options.m_address,
                uint16_t(std::max(options.m_replyPort, 0)), "the answer socket"))
        return 2;

    std::string ready = "ready: listening on " + options.m_addressText + ", handshake port " +
                        std::to_string(kHandshakePort) + ", actor port " + std::to_string(kActorPort);
    if (options.m_hasPeer) {
        char peer[INET_ADDRSTRLEN] = "?";
        inet_ntop(AF_INET, &options.m_peer, peer, sizeof peer);
        ready += ", answering " + std::string(peer) + " too";
    }
    if (ownAnswerSocket) {
        // The address is read back from the socket because a port bound as 0 is known only after
        // the bind.
        sockaddr_in local{};
        socklen_t length = sizeof local;
        getsockname(answers.Handle(), reinterpret_cast<sockaddr*>(&local), &length);
        ready += ", answering from " + DescribeSender(local);
    }
    // This is printed once all sockets are bound, so whoever waits for the line can send straight
    // away.
    PrintLine(ready);

    CSimGateway gateway(options);
    std::vector<CPendingAnswer> pending;
    // The spare byte lets a datagram over the limit show up as too long instead of being cut to a
    // length that looks valid.
    uint8_t buffer[kMaxDatagram + 1];
    for (;;) {
        pollfd entries[3] = {
            {signalFd, POLLIN, 0}, {handshake.Handle(), POLLIN, 0}, {frames.Handle(), POLLIN, 0}};
        // With nothing pending the timeout stays -1 and poll sleeps until a datagram or a signal
        // comes; otherwise the earliest due time decides.
        int timeout = -1;
        for (const CPendingAnswer& answer : pending)
            timeout = timeout < 0 ? MillisecondsUntil(answer.m_due)
                                  : std::min(timeout, MillisecondsUntil(answer.m_due));
        if (::poll(entries, 3, timeout) < 0 && errno != EINTR)
            break;
        // Stopping ends the loop at once; answers still pending are not sent.
        if (entries[0].revents & POLLIN)
            break;

        // Everything that waits is read before any answer goes out, so the lines keep the order
        // in which requests arrived and answers left. A bounded turn keeps a flood from holding
        // the answers back.
        for (int i = 1; i < 3; ++i) {
            if (!(entries[i].revents & POLLIN))
                continue;
            CUdpSocket& socket = i == 1 ? handshake : frames;
            for (int read = 0; read < kReadsPerTurn; ++read) {
                sockaddr_in from{};
                const long size = socket.ReceiveFrom(buffer, sizeof buffer, from);
                // A negative size ends this socket's turn. An empty datagram has size 0 and is
                // still handled.
                if (size < 0)
                    break;
                // The check comes before the gateway is called, so an ignored sender can't change
                // its state.
                if (!IsAnsweredSender(options, from.sin_addr)) {
                    PrintLine("datagram from " + DescribeSender(from) +
                              ": neither loopback nor the peer: ignored");
                    continue;
                }
                CSimAnswer answer = i == 1 ? gateway.OnHandshake(buffer, size_t(size), from)
                                           : gateway.OnFrame(buffer, size_t(size), from);
                PrintLine(answer.m_line);
                if (!answer.m_send)
                    continue;
                CUdpSocket* replier = ownAnswerSocket ? &answers : &socket;
                const Clock::time_point due = Clock::now() + std::chrono::milliseconds(options.m_delayMs);
                // Undelayed answers take this way too and leave in the same turn. The second
                // answer counts from the first one's due time: with a delay of 200 and a duplicate
                // of 300 they leave 200 and 500 ms after the request. The first entry copies the
                // bytes, so the second may take them over.
                pending.push_back(
                    {due, replier, from, answer.m_bytes, options.m_delayMs > 0 ? "late answer" : nullptr});
                if (options.m_duplicateMs >= 0)
                    pending.push_back({due + std::chrono::milliseconds(options.m_duplicateMs), replier, from,
                                       std::move(answer.m_bytes), "second answer"});
            }
        }

        // The time is taken after the reading, so an answer queued above without delay is already
        // due.
        const Clock::time_point now = Clock::now();
        for (auto it = pending.begin(); it != pending.end();) {
            if (it->m_due > now) {
                ++it;
                continue;
            }
            it->m_socket->SendTo(it->m_to, it->m_bytes.data(), it->m_bytes.size());
            if (it->m_kind)
                PrintLine(std::string(it->m_kind) + " to " + DescribeSender(it->m_to) + " sent");
            it = pending.erase(it);
        }
    }
    PrintLine("stopped");
    return 0;
}
