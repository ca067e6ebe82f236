// The program as a user starts it: a fresh process, a project on its command line (or reopened
// from the settings), up to the plan's first paint, and its resident memory at that moment.
// Each run of the program is paired with a run of the floor, an empty Qt window of the bench
// that parses the same project once with TinyXML, on the same platform plugin, so machine load
// hits both alike. The program stops itself after its first paint (QUORVEL_STOP_AFTER_FIRST_PAINT),
// which is when the time is taken and the memory read. The platform is QT_QPA_PLATFORM
// (offscreen unless set; run under xvfb-run with QT_QPA_PLATFORM=xcb for X11).
#include "model/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <tinyxml.h>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Runs of the program and of each floor per benchmark, interleaved; the medians are reported.
constexpr int kRuns = 7;
constexpr int kRooms = 20;
constexpr int kBackgroundWidth = 1024;
constexpr int kBackgroundHeight = 768;
constexpr int kIconSide = 32;
constexpr int kIconCount = 6;
// The plan's client size on a fresh start: where the generated actors are placed.
constexpr int kClientWidth = 240;
constexpr int kClientHeight = 320;
constexpr auto kStartTimeout = std::chrono::seconds(30);

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::string Text(const QString& text)
{
    return QFile::encodeName(text).toStdString();
}

// A child process with stdin from /dev/null and its output appended to log.
pid_t Spawn(std::vector<std::string> args, const std::vector<std::string>& extraEnvironment,
            const std::string& log)
{
    std::vector<std::string> environment(extraEnvironment);
    for (char** entry = environ; *entry; ++entry)
        environment.emplace_back(*entry);
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

enum class ChildEvent
{
    Stopped,
    Exited, // with status 0
    Failed,
    TimedOut,
};

// Waits until the child stops or ends; usage gets the CPU it has spent so far. SIGCHLD is
// blocked in every thread (see main), so a stop or an end stays pending until it is taken here.
ChildEvent WaitForChild(pid_t pid, Clock::duration timeout, rusage* usage = nullptr)
{
    const Clock::time_point deadline = Clock::now() + timeout;
    sigset_t child;
    sigemptyset(&child);
    sigaddset(&child, SIGCHLD);
    for (;;) {
        int status = 0;
        const pid_t changed = wait4(pid, &status, WNOHANG | WUNTRACED, usage);
        if (changed == pid) {
            if (WIFSTOPPED(status))
                return ChildEvent::Stopped;
            return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ChildEvent::Exited : ChildEvent::Failed;
        }
        if (changed < 0)
            return ChildEvent::Failed;
        const auto left = deadline - Clock::now();
        if (left <= Clock::duration::zero())
            return ChildEvent::TimedOut;
        const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
        timespec wait{time_t(nanoseconds / 1'000'000'000), long(nanoseconds % 1'000'000'000)};
        sigtimedwait(&child, nullptr, &wait);
    }
}

double Milliseconds(const timeval& time)
{
    return double(time.tv_sec) * 1000 + double(time.tv_usec) / 1000;
}

void EndChild(pid_t pid)
{
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// A field of /proc/PID/status in MiB ("VmRSS", "RssAnon", ...), or -1.
double StatusMiB(pid_t pid, const char* field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    const std::string prefix = std::string(field) + ":";
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(prefix, 0) == 0)
            return std::stod(line.substr(prefix.size())) / 1024;
    }
    return -1;
}

struct CLaunch
{
    bool ok = false;
    double milliseconds = 0;
    double cpuMilliseconds = 0;
    double residentMiB = 0;
    double anonymousMiB = 0;
};

// One start up to the stop after the first paint; the child is then continued and must end
// with status 0.
CLaunch LaunchToFirstPaint(const std::vector<std::string>& args, const std::string& log)
{
    CLaunch launch;
    const Clock::time_point start = Clock::now();
    const pid_t pid = Spawn(args, {"QUORVEL_STOP_AFTER_FIRST_PAINT=1"}, log);
    if (pid < 0)
        return launch;
    rusage usage{};
    if (WaitForChild(pid, kStartTimeout, &usage) != ChildEvent::Stopped) {
        EndChild(pid);
        return launch;
    }
    launch.milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    launch.cpuMilliseconds = Milliseconds(usage.ru_utime) + Milliseconds(usage.ru_stime);
    launch.residentMiB = StatusMiB(pid, "VmRSS");
    launch.anonymousMiB = StatusMiB(pid, "RssAnon");
    kill(pid, SIGCONT);
    const ChildEvent end = WaitForChild(pid, kStartTimeout);
    if (end != ChildEvent::Exited) {
        if (end == ChildEvent::TimedOut || end == ChildEvent::Stopped)
            EndChild(pid);
        return launch;
    }
    launch.ok = launch.residentMiB > 0;
    return launch;
}

void WriteBmp(const QImage& image, const QString& path)
{
    if (!image.save(path, "BMP"))
        std::abort();
}

void WriteLatin1(const QString& path, const QString& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toLatin1()) < 0)
        std::abort();
}

// The run's settings, the gateway simulator on a loopback address of its own, and the projects.
class CLaunchWorld
{
public:
    CLaunchWorld()
    {
        std::mt19937 random(std::random_device{}());
        std::uniform_int_distribution<int> part(1, 254);
        m_gateway = QStringLiteral("127.%1.%2.%3").arg(part(random)).arg(part(random)).arg(part(random));
        m_log = Text(m_folder.filePath(QStringLiteral("children.log")));
        const std::string simulatorLog = Text(m_folder.filePath(QStringLiteral("simulator.log")));
        m_simulator = Spawn({QUORVEL_SIM_PATH, "--address", Text(m_gateway)}, {}, simulatorLog);
        // It answers the handshake once it has said "ready".
        for (int i = 0; i < 500 && !m_ready; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::ifstream output(simulatorLog);
            std::string line;
            m_ready = std::getline(output, line) && line.rfind("ready", 0) == 0;
        }
        WriteGatewaySettings(m_gateway, QString());

        for (int i = 0; i < kIconCount; ++i) {
            QImage icon(kIconSide, kIconSide, QImage::Format_RGB32);
            icon.fill(QColor(0, 0, 255));
            QPainter painter(&icon);
            painter.setBrush(QColor::fromHsv(i * 50, 200, 230));
            painter.drawEllipse(4, 4, 24, 24);
            painter.end();
            m_icons.push_back(m_folder.filePath(QStringLiteral("icon%1.bmp").arg(i)));
            WriteBmp(icon, m_icons.back());
        }
        for (int room = 0; room < kRooms; ++room) {
            QImage plan(kBackgroundWidth, kBackgroundHeight, QImage::Format_RGB32);
            plan.fill(QColor::fromHsv(room * 17, 40, 240));
            QPainter painter(&plan);
            painter.drawRect(20, 20, kBackgroundWidth - 40, kBackgroundHeight - 40);
            painter.drawLine(kBackgroundWidth / 2, 20, kBackgroundWidth / 2, kBackgroundHeight / 2);
            painter.end();
            m_backgrounds.push_back(m_folder.filePath(QStringLiteral("plan%1.bmp").arg(room)));
            WriteBmp(plan, m_backgrounds.back());
        }
        m_projects.push_back(WriteExampleHouse());
        m_projects.push_back(WriteHouse(5));
        m_projects.push_back(WriteHouse(200));
    }
    ~CLaunchWorld()
    {
        if (m_simulator > 0) {
            kill(m_simulator, SIGTERM);
            waitpid(m_simulator, nullptr, 0);
        }
    }

    bool IsReady() const
    {
        return m_ready && std::none_of(m_projects.begin(), m_projects.end(),
                                       [](const QString& path) { return path.isEmpty(); });
    }
    const QString& Project(int index) const { return m_projects[size_t(index)]; }
    const std::string& Log() const { return m_log; }

private:
    // The bundled example house, its pictures where they lie in the source tree, its actors on
    // loopback as in the demo.
    QString WriteExampleHouse()
    {
        const QString path = m_folder.filePath(QStringLiteral("Beispielhaus.qvx"));
        const pid_t writer = Spawn({"/bin/bash", QUORVEL_EXAMPLES_DIR "/write-project.sh",
                                    QUORVEL_EXAMPLES_DIR, Text(path), "127.0.0.1"},
                                   {}, m_log);
        return writer > 0 && WaitForChild(writer, kStartTimeout) == ChildEvent::Exited ? path : QString();
    }

    // kRooms rooms with a large background each and actorsPerRoom actors sharing six icons.
    QString WriteHouse(int actorsPerRoom)
    {
        QString xml = QStringLiteral("<?xml version=\"0.1\" standalone=\"no\" ?>\n<config>\n");
        for (int room = 0; room < kRooms; ++room) {
            xml += QStringLiteral("    <raum name=\"Raum %1\">\n        <picture name=\"%2\" />\n")
                       .arg(room)
                       .arg(m_backgrounds[size_t(room)]);
            for (int actor = 0; actor < actorsPerRoom; ++actor) {
                const QString kind = actor % 3 ? QStringLiteral("schalter") : QStringLiteral("dimmer");
                xml += QStringLiteral("        <%1 name=\"Licht %2\">\n"
                                      "            <position x=\"%3\" y=\"%4\" />\n"
                                      "            <q40actor ip=\"%5\" system=\"2\" hc=\"%6\" hc2=\"1\" "
                                      "address=\"%2\" value=\"0\" />\n")
                           .arg(kind)
                           .arg(actor)
                           .arg(actor * 37 % (kClientWidth - kIconSide))
                           .arg(actor * 53 % (kClientHeight - 48))
                           .arg(m_gateway)
                           .arg(room);
                for (int slot = 0; slot < kIconCount; ++slot)
                    xml += QStringLiteral("            <picture id=\"%1\" name=\"%2\" />\n")
                               .arg(slot)
                               .arg(m_icons[size_t(slot)]);
                xml += QStringLiteral("        </%1>\n").arg(kind);
            }
            xml += QStringLiteral("    </raum>\n");
        }
        xml += QStringLiteral("</config>\n");
        const QString path =
            m_folder.filePath(QStringLiteral("house-%1x%2.qvx").arg(kRooms).arg(actorsPerRoom));
        WriteLatin1(path, xml);
        return path;
    }

    QTemporaryDir m_folder;
    QString m_gateway;
    std::string m_log;
    pid_t m_simulator = -1;
    bool m_ready = false;
    std::vector<QString> m_icons;
    std::vector<QString> m_backgrounds;
    std::vector<QString> m_projects;
};

// Made on first use and ended when the program ends, which stops the simulator.
CLaunchWorld& World()
{
    static CLaunchWorld world;
    return world;
}

// The time of one TinyXML parse of the file and the heap its document holds, in this process.
void MeasureParse(const QString& path, double& milliseconds, double& documentMiB)
{
    std::ifstream file(Text(path), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        const size_t before = mallinfo2().uordblks;
        const Clock::time_point start = Clock::now();
        TiXmlDocument document;
        document.Parse(text.c_str(), nullptr, TIXML_ENCODING_LEGACY);
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        documentMiB = double(mallinfo2().uordblks - before) / (1024 * 1024);
    }
    milliseconds = Median(times);
}

// range(0): 0 the example house, 1 20 rooms x 5 actors, 2 20 rooms x 200 actors.
// range(1): 1 the project is named on the command line, 0 it is reopened from the settings.
void BM_LaunchToFirstPaint(benchmark::State& state)
{
    CLaunchWorld& world = World();
    if (!world.IsReady())
        return state.SkipWithError("the fixtures or the gateway simulator could not be made");
    const std::string project = Text(world.Project(int(state.range(0))));
    std::vector<std::string> program = {QUORVEL_PROGRAM_PATH};
    if (state.range(1))
        program.push_back(project);
    const std::vector<std::string> floor = {QUORVEL_EMPTY_WINDOW_PATH, project};
    const std::vector<std::string> empty = {QUORVEL_EMPTY_WINDOW_PATH};

    std::vector<double> programTimes, programCpu, floorTimes, emptyTimes, programMiB, anonymousMiB, floorMiB,
        emptyMiB;
    for (auto _ : state) {
        // The first round only brings the files into the page cache.
        for (int run = -1; run < kRuns; ++run) {
            // The program writes the settings only when it ends normally, which it does not here.
            WriteFileNameSetting(QString::fromStdString(project));
            const CLaunch ours = LaunchToFirstPaint(program, world.Log());
            const CLaunch floorRun = LaunchToFirstPaint(floor, world.Log());
            const CLaunch emptyRun = LaunchToFirstPaint(empty, world.Log());
            if (!ours.ok || !floorRun.ok || !emptyRun.ok)
                return state.SkipWithError(
                    ("a start did not reach its first paint; see " + world.Log()).c_str());
            if (run < 0)
                continue;
            programTimes.push_back(ours.milliseconds);
            programCpu.push_back(ours.cpuMilliseconds);
            programMiB.push_back(ours.residentMiB);
            anonymousMiB.push_back(ours.anonymousMiB);
            floorTimes.push_back(floorRun.milliseconds);
            floorMiB.push_back(floorRun.residentMiB);
            emptyTimes.push_back(emptyRun.milliseconds);
            emptyMiB.push_back(emptyRun.residentMiB);
        }
        state.SetIterationTime(Median(programTimes) / 1000);
    }
    double parseMs = 0, documentMiB = 0;
    MeasureParse(world.Project(int(state.range(0))), parseMs, documentMiB);
    state.counters["launch_ms"] = Median(programTimes);
    state.counters["cpu_ms"] = Median(programCpu);
    state.counters["floor_ms"] = Median(floorTimes);
    state.counters["x_floor"] = Median(programTimes) / Median(floorTimes);
    state.counters["empty_window_ms"] = Median(emptyTimes);
    state.counters["parse_ms"] = parseMs;
    state.counters["rss_MiB"] = Median(programMiB);
    state.counters["anon_MiB"] = Median(anonymousMiB);
    state.counters["floor_rss_MiB"] = Median(floorMiB);
    state.counters["rss_x_floor"] = Median(programMiB) / Median(floorMiB);
    state.counters["empty_rss_MiB"] = Median(emptyMiB);
    state.counters["document_MiB"] = documentMiB;
    state.SetLabel(getenv("QT_QPA_PLATFORM"));
}
BENCHMARK(BM_LaunchToFirstPaint)
    ->ArgNames({"house", "named"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Args({2, 0})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Before any thread exists, so every thread inherits the mask and a child's stop stays
    // pending for WaitForChild. A handler of our own keeps stops reported whatever the
    // inherited disposition was.
    struct sigaction action = {};
    action.sa_handler = [](int) {};
    sigaction(SIGCHLD, &action, nullptr);
    sigset_t child;
    sigemptyset(&child);
    sigaddset(&child, SIGCHLD);
    pthread_sigmask(SIG_BLOCK, &child, nullptr);

    // The settings of the run, the program's and the harness's, stay in a folder of their own.
    QTemporaryDir home;
    setenv("HOME", home.path().toLocal8Bit().constData(), 1);
    setenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit().constData(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QCoreApplication qt(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
