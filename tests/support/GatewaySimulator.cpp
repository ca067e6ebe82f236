/*
 * Runs the simulator as a child process and turns its output into lines that tests can wait for
 * and count. Launch spawns it with stdout and stderr on one pipe, and a reader thread splits that
 * pipe into m_lines until it closes. The calling thread and the reader share m_lines and
 * m_outputClosed under m_mutex, with m_changed announcing news. Stop ends the child first and
 * joins the reader second, because the reader finishes only when the pipe does.
 */
#include "tests/support/GatewaySimulator.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

extern char** environ;

namespace {

constexpr int kLaunchTries = 8;
constexpr int kStopGraceMs = 2000;

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

} // namespace

CGatewaySimulator::CGatewaySimulator(std::vector<std::string> arguments, CGatewayHost host)
    : m_arguments(std::move(arguments)), m_host(std::move(host))
{
}

CGatewaySimulator::~CGatewaySimulator()
{
    Stop();
}

std::vector<std::string> CGatewaySimulator::Arguments() const
{
    std::vector<std::string> args = {QUORVEL_SIM_PATH, "--address", Address()};
    if (m_host.IsRig()) {
        args.push_back("--peer");
        args.push_back(m_host.ProgramAddress());
    }
    args.insert(args.end(), m_arguments.begin(), m_arguments.end());
    return args;
}

bool CGatewaySimulator::Launch()
{
    int pipeFds[2];
    // Close-on-exec keeps both pipe ends out of the child; the copies made by adddup2 lack the
    // flag and survive as its stdout and stderr.
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    // args must outlive the spawn, since argv only points into its strings.
    const std::vector<std::string> args = Arguments();
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    // Spawned from a thread inside the host's network, the simulator lives on that host.
    int spawned = 0;
    m_host.Run([&] { spawned = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ); });
    posix_spawn_file_actions_destroy(&actions);
    // The parent gives up its write end, or read would never report the end of output after the
    // child exits.
    close(pipeFds[1]);
    if (spawned != 0) {
        m_pid = -1;
        close(pipeFds[0]);
        return false;
    }
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        // Clearing before the reader starts keeps an earlier run's "ready" line from satisfying
        // Start.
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
        // A port still held for a moment by a stand-in that just ended makes the simulator exit
        // at once; a short pause gets past that.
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
        // Output and Stop need the mutex free: Output locks it itself, and Stop joins a reader
        // that locks it to finish.
        const std::string output = Output();
        Stop();
        // Only an early exit that mentions "cannot bind" is tried again; a timeout or another
        // failure gives up at once.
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
        // Polls in 5 ms steps, so at most 400 sleeps make up the 2000 ms grace; waitpid returns 0
        // while the child still runs.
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
        // A read can end in mid-line: "rea" and then "dy\nx" yield the line "ready" and leave "x"
        // for the next read.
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
    // A last line without a newline is kept too, and enters under the same lock as m_outputClosed,
    // so whoever sees the end sees it as well.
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
    // The predicate runs with m_mutex held, so it reads m_lines directly; calling CountLines here
    // would lock the mutex twice.
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        int found = 0;
        for (const std::string& line : m_lines)
            found += line.find(text) != std::string::npos;
        return found >= count;
    });
}
