// CPU of idle run mode with 4 000 actors: connected, nothing tapped, the worker polling every
// actor every ten seconds, against the gateway simulator on a loopback address. The floor,
// measured in the same run against the same simulator, is a minimal client that makes the same
// 4 000 round trips per ten seconds over one kept socket: send a status frame, wait for its
// answer, next actor. Both run side by side in this process over the same window, so a busy
// machine weighs on both alike: the client's figure is its thread's CPU time (user and system),
// the worker's is the process's less the client's and less the thread that drains the
// simulator's output (the main thread only sleeps). The redraw after each pass is counted, not
// painted.
//
//     build/bench/idle_cpu_bench [--seconds N]      (default 20; docs/performance.md uses 60)
#include "bench/SimulatorProcess.h"
#include "gateway/Protocol.h"
#include "gateway/SendWorker.h"
#include "model/HouseModel.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRooms = 20;
constexpr int kActorsPerRoom = 200;
constexpr int kActors = kRooms * kActorsPerRoom;
// How long the minimal client waits for one answer, as an attempt of the program would.
constexpr int kClientWaitMs = 100;

double ProcessCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double ThisThreadCpuSeconds()
{
    timespec used{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return double(used.tv_sec) + double(used.tv_nsec) * 1e-9;
}

void BuildProject(CHouseModel& model, const QString& address)
{
    std::vector<std::shared_ptr<CRoom>> rooms;
    for (int r = 0; r < kRooms; ++r) {
        std::vector<std::shared_ptr<CActor>> actors;
        for (int a = 0; a < kActorsPerRoom; ++a) {
            auto actor = std::make_shared<CActor>(a, r);
            actor->SetFrameField(kFrameSystem, 2);
            actor->SetFrameField(kFrameAddress, uint16_t(r * kActorsPerRoom + a));
            actor->m_ip = address;
            actors.push_back(actor);
        }
        rooms.push_back(std::make_shared<CRoom>(std::move(actors)));
    }
    model.ReplaceRooms(std::move(rooms));
}

struct CSideResult
{
    double m_cpuSeconds = 0;
    int m_passes = 0;
    long m_answers = 0;
};

// The floor: one kept socket, one status frame per actor and its answer, a pass every ten
// seconds from the start of the last one. Runs on the calling thread, whose CPU time it gives.
CSideResult RunMinimalClient(const std::string& address, std::chrono::seconds window)
{
    CSideResult result;
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(kActorPort);
    inet_pton(AF_INET, address.c_str(), &to.sin_addr);
    std::vector<CActorFrame> frames(kActors);
    for (int i = 0; i < kActors; ++i) {
        CActorFrame frameTemplate{};
        frameTemplate[10] = uint8_t(i & 0xFF);
        frameTemplate[11] = uint8_t(i >> 8);
        frames[i] = BuildActorFrame(frameTemplate, 0, true);
    }
    const double cpu = ThisThreadCpuSeconds();
    const Clock::time_point end = Clock::now() + window;
    for (Clock::time_point pass = Clock::now(); pass < end;
         pass += std::chrono::milliseconds(kPollPeriodMs)) {
        std::this_thread::sleep_until(pass);
        for (const CActorFrame& frame : frames) {
            ::sendto(fd, frame.data(), frame.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
            pollfd entry{fd, POLLIN, 0};
            uint8_t answer[kMaxDatagram];
            if (::poll(&entry, 1, kClientWaitMs) > 0 && ::recv(fd, answer, sizeof answer, 0) > 0)
                ++result.m_answers;
        }
        ++result.m_passes;
    }
    result.m_cpuSeconds = ThisThreadCpuSeconds() - cpu;
    ::close(fd);
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    int seconds = 20;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            seconds = std::atoi(argv[++i]);
    }
    if (seconds < 1) {
        std::fprintf(stderr, "usage: idle_cpu_bench [--seconds N], N at least 1\n");
        return 2;
    }
    CSimulatorProcess gateway({});
    if (!gateway.IsReady()) {
        std::fprintf(stderr, "idle_cpu_bench: the simulator did not start\n");
        return 1;
    }
    const std::chrono::seconds window(seconds);
    CHouseModel model;
    BuildProject(model, gateway.Address());
    model.m_connected = true;
    // The first pass right away, as after a handshake.
    model.m_pollRequested = true;
    std::atomic<int> passes{0};
    CSideResult client, worker;

    const double processCpu = ProcessCpuSeconds();
    const double drainCpu = gateway.DrainCpuSeconds();
    {
        CSendWorker sendWorker(model, [&passes] { ++passes; });
        sendWorker.Start();
        std::thread clientThread([&] { client = RunMinimalClient(gateway.AddressText(), window); });
        std::this_thread::sleep_for(window);
        clientThread.join();
        sendWorker.Stop();
    }
    worker.m_passes = passes.load();
    worker.m_cpuSeconds =
        (ProcessCpuSeconds() - processCpu) - (gateway.DrainCpuSeconds() - drainCpu) - client.m_cpuSeconds;
    auto percent = [seconds](double cpu) { return 100.0 * cpu / seconds; };
    std::printf("window %d s, %d actors\n", seconds, kActors);
    std::printf("minimal client: %d passes, %ld answers, CPU %.3f s = %.3f %%\n", client.m_passes,
                client.m_answers, client.m_cpuSeconds, percent(client.m_cpuSeconds));
    std::printf("worker:         %d passes, CPU %.3f s = %.3f %%\n", worker.m_passes, worker.m_cpuSeconds,
                percent(worker.m_cpuSeconds));
    std::printf("ratio worker / minimal client: %.2f\n",
                client.m_cpuSeconds > 0 ? worker.m_cpuSeconds / client.m_cpuSeconds : 0.0);
    return 0;
}
