#include "tests/support/GatewaySimulator.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <sstream>

extern char** environ;

namespace {

constexpr int kLaunchTries = 8;
constexpr int kStopGraceMs = 2000;

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

} // namespace

std::string CGatewaySimulator::RandomLoopbackAddress()
{
    static std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> part(1, 254);
    return "127." + std::to_string(part(random)) + "." + std::to_string(part(random)) + "." +
           std::to_string(part(random));
}

CGatewaySimulator::CGatewaySimulator(CSimulatorOptions options) : m_options(std::move(options)) {}

CGatewaySimulator::~CGatewaySimulator()
{
    Stop();
}

std::string CGatewaySimulator::OtherLoopbackAddress(const std::string& address)
{
    in_addr parsed{};
    inet_pton(AF_INET, address.c_str(), &parsed);
    uint32_t host = ntohl(parsed.s_addr);
    host = (host & 0xFFFFFF00u) | (((host & 0xFF) % 253) + 1);
    if (host == ntohl(parsed.s_addr))
        host ^= 0x3;
    parsed.s_addr = htonl(host);
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &parsed, text, sizeof text);
    return text;
}

std::vector<std::string> CGatewaySimulator::Arguments() const
{
    std::vector<std::string> args = {QUORVEL_SIM_PATH, "--address", m_address};
    auto add = [&args](const char* option, const std::string& value) {
        args.push_back(option);
        args.push_back(value);
    };
    if (m_options.m_hasSystems) {
        std::string list;
        for (const std::string& name : m_options.m_systems)
            list += (list.empty() ? "" : ",") + name;
        add("--systems", list);
    }
    if (m_options.m_silent)
        args.push_back("--silent");
    if (m_options.m_silentFrames)
        args.push_back("--silent-frames");
    if (m_options.m_wrongAnswer)
        args.push_back("--wrong-answer");
    if (m_options.m_unterminatedNames)
        args.push_back("--unterminated-names");
    if (m_options.m_skipFirst > 0)
        add("--skip-first", std::to_string(m_options.m_skipFirst));
    if (m_options.m_dropPercent > 0) {
        std::ostringstream percent;
        percent << m_options.m_dropPercent;
        add("--drop", percent.str());
        add("--seed", std::to_string(m_options.m_seed));
    }
    if (m_options.m_delayMs > 0)
        add("--delay", std::to_string(m_options.m_delayMs));
    if (m_options.m_replyPort >= 0)
        add("--reply-port", std::to_string(m_options.m_replyPort));
    if (!m_options.m_replyAddress.empty())
        add("--reply-address", m_options.m_replyAddress);
    if (m_options.m_recordCount >= 0)
        add("--record-count", std::to_string(m_options.m_recordCount));
    if (m_options.m_truncateReply >= 0)
        add("--truncate-reply", std::to_string(m_options.m_truncateReply));
    args.insert(args.end(), m_options.m_extraArguments.begin(), m_options.m_extraArguments.end());
    return args;
}

bool CGatewaySimulator::Launch()
{
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    const std::vector<std::string> args = Arguments();
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const int spawned = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        m_pid = -1;
        close(pipeFds[0]);
        return false;
    }
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_lines.clear();
        m_outputClosed = false;
    }
    m_reader = std::thread([this, fd = pipeFds[0]] { ReadOutput(fd); });
    return true;
}

bool CGatewaySimulator::Start(int timeoutMs)
{
    Stop();
    for (int attempt = 0; attempt < kLaunchTries; ++attempt) {
        // A port taken for a moment elsewhere on the machine makes the simulator exit at once;
        // another address (or a short pause for a fixed one) gets past that.
        m_address = m_options.m_address.empty() ? RandomLoopbackAddress() : m_options.m_address;
        if (!Launch())
            return false;
        std::unique_lock<std::mutex> lock(m_mutex);
        const bool settled = m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] {
            return m_outputClosed || (!m_lines.empty() && StartsWith(m_lines.front(), "ready"));
        });
        const bool ready = settled && !m_lines.empty() && StartsWith(m_lines.front(), "ready");
        lock.unlock();
        if (ready)
            return true;
        const std::string output = Output();
        Stop();
        if (!settled || output.find("cannot bind") == std::string::npos) {
            std::fprintf(stderr, "gateway simulator did not start:\n%s\n", output.c_str());
            return false;
        }
        usleep(50 * 1000);
    }
    return false;
}

void CGatewaySimulator::Stop()
{
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        int status = 0;
        pid_t done = 0;
        for (int waited = 0; waited < kStopGraceMs && (done = waitpid(m_pid, &status, WNOHANG)) == 0;
             waited += 5)
            usleep(5 * 1000);
        if (done == 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &status, 0);
        }
        m_pid = -1;
    }
    if (m_reader.joinable())
        m_reader.join();
}

bool CGatewaySimulator::IsRunning() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_pid > 0 && !m_outputClosed;
}

void CGatewaySimulator::ReadOutput(int fd)
{
    std::string partial;
    char chunk[4096];
    for (;;) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        partial.append(chunk, size_t(got));
        std::vector<std::string> complete;
        size_t end;
        while ((end = partial.find('\n')) != std::string::npos) {
            complete.push_back(partial.substr(0, end));
            partial.erase(0, end + 1);
        }
        if (!complete.empty()) {
            std::lock_guard<std::mutex> guard(m_mutex);
            m_lines.insert(m_lines.end(), complete.begin(), complete.end());
            m_changed.notify_all();
        }
    }
    close(fd);
    std::lock_guard<std::mutex> guard(m_mutex);
    if (!partial.empty())
        m_lines.push_back(partial);
    m_outputClosed = true;
    m_changed.notify_all();
}

std::vector<std::string> CGatewaySimulator::Lines() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_lines;
}

std::string CGatewaySimulator::Output() const
{
    std::string text;
    for (const std::string& line : Lines())
        text += line + "\n";
    return text;
}

int CGatewaySimulator::CountLines(const std::string& text) const
{
    int count = 0;
    for (const std::string& line : Lines())
        count += line.find(text) != std::string::npos;
    return count;
}

bool CGatewaySimulator::WaitForLines(const std::string& text, int count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        int found = 0;
        for (const std::string& line : m_lines)
            found += line.find(text) != std::string::npos;
        return found >= count;
    });
}
