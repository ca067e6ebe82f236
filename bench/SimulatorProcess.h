#pragma once

// The gateway simulator as a child process of a benchmark, on a random loopback address of its
// own. Its output is read until "ready", then drained on a thread of this process so it never
// blocks on a full pipe.

#include <QString>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <random>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

class CSimulatorProcess
{
public:
    explicit CSimulatorProcess(std::vector<std::string> extra)
    {
        std::mt19937 random(std::random_device{}());
        std::uniform_int_distribution<int> part(1, 254);
        m_address = "127." + std::to_string(part(random)) + "." + std::to_string(part(random)) + "." +
                    std::to_string(part(random));
        std::vector<std::string> args = {QUORVEL_SIM_PATH, "--address", m_address};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        FILE* output = fdopen(fds[0], "r");
        char line[512];
        m_ready = output && fgets(line, sizeof line, output) && std::string(line).rfind("ready", 0) == 0;
        m_drain = std::thread([output] {
            char chunk[4096];
            while (output && fread(chunk, 1, sizeof chunk, output) > 0) {
            }
            if (output)
                fclose(output);
        });
    }
    ~CSimulatorProcess()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_drain.joinable())
            m_drain.join();
    }
    CSimulatorProcess(const CSimulatorProcess&) = delete;
    CSimulatorProcess& operator=(const CSimulatorProcess&) = delete;

    bool IsReady() const { return m_ready; }
    QString Address() const { return QString::fromStdString(m_address); }
    const std::string& AddressText() const { return m_address; }

    // The CPU time the draining thread has used, in seconds: it is this process's, yet it
    // belongs to the simulator's side, so CPU figures of the process leave it out.
    double DrainCpuSeconds()
    {
        clockid_t clock;
        timespec used{};
        if (pthread_getcpuclockid(m_drain.native_handle(), &clock) != 0 || clock_gettime(clock, &used) != 0)
            return 0;
        return double(used.tv_sec) + double(used.tv_nsec) * 1e-9;
    }

private:
    std::string m_address;
    pid_t m_pid = -1;
    bool m_ready = false;
    std::thread m_drain;
};
