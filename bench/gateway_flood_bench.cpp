// Memory under hostile traffic: commands exchanged while every frame draws a flood of 10 000
// unsolicited datagrams from a foreign loopback address, then the gateway's reply. Reports
// the resident memory before and after the run; a link that kept anything per dropped
// datagram would grow with every iteration.
#include "gateway/Exchange.h"
#include "gateway/Protocol.h"
#include "model/HouseModel.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>

namespace {

constexpr int kFlood = 10000;

long ResidentKiB()
{
    long pages = 0, resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

int BoundSocket(uint32_t host, uint16_t port)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    local.sin_addr.s_addr = htonl(host);
    if (fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

// Answers each frame on port 7042 of a random loopback address with a flood from a foreign
// address first, then its own reply (a few times, in case the kernel dropped it for want of
// buffer space behind the flood).
class CFloodingGateway
{
public:
    CFloodingGateway()
    {
        std::mt19937 random(std::random_device{}());
        const uint32_t host = 0x7f000000u | (uint32_t(random() % 0xfe00u + 0x100u) << 8) | 30;
        m_address = host;
        m_listener = BoundSocket(host, kActorPort);
        m_foreign = BoundSocket(host + 1, 0);
        m_thread = std::thread([this] { Serve(); });
    }
    ~CFloodingGateway()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_listener);
        ::close(m_foreign);
    }
    bool IsReady() const { return m_listener >= 0 && m_foreign >= 0; }
    QString Address() const
    {
        in_addr address{htonl(m_address)};
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &address, text, sizeof text);
        return QString::fromLatin1(text);
    }

private:
    void Serve()
    {
        uint8_t bytes[kMaxDatagram] = {};
        while (!m_stop.load()) {
            pollfd entry{m_listener, POLLIN, 0};
            if (::poll(&entry, 1, 20) <= 0)
                continue;
            sockaddr_in sender{};
            socklen_t length = sizeof sender;
            if (::recvfrom(m_listener, bytes, sizeof bytes, 0, reinterpret_cast<sockaddr*>(&sender),
                           &length) < 0 ||
                (ntohl(sender.sin_addr.s_addr) >> 24) != 127)
                continue;
            const auto* to = reinterpret_cast<const sockaddr*>(&sender);
            for (int i = 0; i < kFlood; ++i) {
                ::sendto(m_foreign, bytes, kFrameSize, 0, to, length);
                if (i % 100 == 99)
                    std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
            for (int i = 0; i < 5; ++i) {
                ::sendto(m_listener, bytes, kFrameSize, 0, to, length);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
    }

    uint32_t m_address = 0;
    int m_listener = -1;
    int m_foreign = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

void BM_CommandsUnderAFloodOfForeignDatagrams(benchmark::State& state)
{
    CFloodingGateway gateway;
    if (!gateway.IsReady()) {
        state.SkipWithError("cannot bind the flooding gateway");
        return;
    }
    CHouseModel model;
    model.m_connected = true;
    model.m_sendTimeout = 1000;
    model.m_sendAttempts = 2;
    auto actor = std::make_shared<CActor>(0, 0);
    actor->m_ip = gateway.Address();

    // The first exchanges settle the allocator and the socket buffers.
    const auto exchange = [&] {
        model.QueueActor(actor, actor->m_confirmedValue.load() == 0 ? kSwitchOn : kSwitchOff);
        Exchange(model, nullptr, false);
    };
    for (int i = 0; i < 3; ++i)
        exchange();
    const long before = ResidentKiB();
    int confirmed = 0;
    for (auto _ : state) {
        exchange();
        confirmed += actor->m_state.load() == ActorState::Confirmed;
    }
    state.counters["confirmed"] = confirmed;
    state.counters["foreign_datagrams"] = double(state.iterations()) * kFlood;
    state.counters["rss_before_kib"] = double(before);
    state.counters["rss_growth_kib"] = double(ResidentKiB() - before);
}
BENCHMARK(BM_CommandsUnderAFloodOfForeignDatagrams)->Iterations(200)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
