// The panel beside the web remote's load: 50 paired browsers on loopback, each toggling a
// switch of its own five times a second, against the gateway simulator, while the panel's plan
// is tapped ten times a second. Where remote_load_bench runs the browsers on a thread of the
// hub's process and has no window, here the browsers are a process of their own, so the
// program's side (event loop, plan, web remote, worker) runs pinned to two CPUs with nothing
// else on them, and its memory is its own. It reports
//   - whether every browser heard every state message, numbered without a gap, and each
//     switch's "sending" and outcome in turn;
//   - the time from the worker's outcome (taken on the worker's thread, as it hands the outcome
//     on) to each browser's receipt of it, on the steady clock both processes read;
//   - the panel's tap to the end of the paint that follows it, before, during and after the
//     load; a tap is posted to the plan as the window system delivers input;
//   - the program's resident memory while the browsers run.
//
//     build/bench/remote_panel_load_bench [--seconds N] [--clients N] [--rate N] [--cpus A,B]
//                                         [--quiet-seconds N]
//
// Defaults: 60 s of load, 50 clients, 5 commands a second each, the last two CPUs this process
// may use, 10 s of taps without clients before and after the load.
#include "bench/RemoteLoadClients.h"
#include "bench/SimulatorProcess.h"
#include "gateway/Protocol.h"
#include "gateway/SendWorker.h"
#include "model/HouseModel.h"
#include "project/ProjectDocument.h"
#include "remote/DeviceRegistry.h"
#include "remote/WebRemote.h"
#include "view/PlanAccessible.h"
#include "view/PlanTransform.h"
#include "view/PlanView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace {

constexpr int kTapPeriodMs = 100;
constexpr int kColumns = 7;

struct COptions
{
    int seconds = 60;
    int clients = 50;
    int rate = 5;
    int quietSeconds = 10;
    std::vector<int> cpus;
};

std::vector<int> AllowedCpus()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    sched_getaffinity(0, sizeof set, &set);
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &set))
            cpus.push_back(cpu);
    }
    return cpus;
}

void PinThisThread(const std::vector<int>& cpus)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int cpu : cpus)
        CPU_SET(cpu, &set);
    sched_setaffinity(0, sizeof set, &set);
}

QString CpuList(const std::vector<int>& cpus)
{
    QStringList parts;
    for (int cpu : cpus)
        parts << QString::number(cpu);
    return parts.join(',');
}

double ResidentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

struct CPercentiles
{
    double p50 = 0, p99 = 0, max = 0;
    size_t count = 0;
};

CPercentiles Percentiles(std::vector<double> values)
{
    CPercentiles result;
    result.count = values.size();
    if (values.empty())
        return result;
    std::sort(values.begin(), values.end());
    const auto at = [&values](double q) {
        return values[std::min(values.size() - 1, size_t(q * values.size()))];
    };
    result.p50 = at(0.50);
    result.p99 = at(0.99);
    result.max = values.back();
    return result;
}

// The worker's outcomes, as it hands them on: every switch whose confirmed value flipped since
// the last look. Switches are only toggled here, so each command that is confirmed flips one.
class COutcomeClock
{
public:
    void Watch(std::vector<std::shared_ptr<CActor>> actors)
    {
        m_actors = std::move(actors);
        m_seen.assign(m_actors.size(), kSwitchOff);
        m_times.assign(m_actors.size(), {});
    }
    // The worker's thread, right after an outcome.
    void Look()
    {
        const int64_t now = SteadyNanoseconds();
        std::lock_guard guard(m_lock);
        for (size_t i = 0; i < m_actors.size(); ++i) {
            const int confirmed = m_actors[i]->m_confirmedValue.load();
            if (confirmed != m_seen[i]) {
                m_seen[i] = confirmed;
                m_times[i].push_back(now);
            }
        }
    }
    std::vector<int64_t> Times(size_t actor)
    {
        std::lock_guard guard(m_lock);
        return m_times[actor];
    }

private:
    std::mutex m_lock;
    std::vector<std::shared_ptr<CActor>> m_actors;
    std::vector<int> m_seen;
    std::vector<std::vector<int64_t>> m_times;
};

// The time from a tap posted to the plan to the end of the first paint after its actor was
// queued; the plan's own paint runs inside the filter, so its end is seen.
class CTapClock : public QObject
{
public:
    CTapClock(CPlanView& view, const std::shared_ptr<CActor>& actor) : m_view(view), m_actor(actor)
    {
        view.installEventFilter(this);
    }
    void Tap()
    {
        if (m_pending) {
            if (SteadyNanoseconds() - m_tappedAt > 2'000'000'000LL) {
                ++m_lost;
                m_pending = false;
            }
            return;
        }
        if (m_actor->m_state.load() == ActorState::Sending)
            return;
        const QPoint point = m_view.Transform().ToView(QRect(m_actor->m_x, m_actor->m_y, 32, 32)).center();
        m_pending = true;
        m_queued = false;
        m_tappedAt = SteadyNanoseconds();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
            QCoreApplication::postEvent(&m_view, new QMouseEvent(type, QPointF(point),
                                                                 m_view.mapToGlobal(QPointF(point)),
                                                                 Qt::LeftButton, buttons, Qt::NoModifier));
        }
    }
    void Queued(const std::shared_ptr<CActor>& actor)
    {
        if (m_pending && actor == m_actor)
            m_queued = true;
    }
    std::vector<double> Take() { return std::exchange(m_samples, {}); }
    int Lost() const { return m_lost; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || m_inPaint)
            return false;
        m_inPaint = true;
        static_cast<QObject*>(watched)->event(event);
        m_inPaint = false;
        if (m_pending && m_queued) {
            m_samples.push_back(double(SteadyNanoseconds() - m_tappedAt) / 1e6);
            m_pending = false;
        }
        return true;
    }

private:
    CPlanView& m_view;
    std::shared_ptr<CActor> m_actor;
    bool m_pending = false;
    bool m_queued = false;
    bool m_inPaint = false;
    int64_t m_tappedAt = 0;
    int m_lost = 0;
    std::vector<double> m_samples;
};

// Runs the event loop until `done` holds, looked at every 10 ms, or `ms` passed.
bool RunUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (done() || timer.elapsed() >= ms)
            loop.quit();
    });
    check.start(10);
    if (!done())
        loop.exec();
    return done();
}

void RunFor(int ms)
{
    RunUntil([] { return false; }, ms);
}

// One room: a switch for every client and, last, the panel's own, in a grid on the plan frame.
std::vector<std::shared_ptr<CActor>> BuildHouse(CHouseModel& model, int clients, const QString& gateway)
{
    std::vector<std::shared_ptr<CActor>> actors;
    for (int i = 0; i <= clients; ++i) {
        auto actor = std::make_shared<CActor>(4 + 34 * (i % kColumns), 4 + 40 * (i / kColumns));
        actor->SetFrameField(kFrameSystem, 2);
        actor->SetFrameField(kFrameAddress, uint16_t(i + 1));
        actor->m_ip = gateway;
        actor->m_name = i < clients ? LoadSwitchName(i) : QStringLiteral("Panel");
        actors.push_back(actor);
    }
    auto room = std::make_shared<CRoom>(actors);
    room->m_name = QStringLiteral("Last");
    model.ReplaceRooms({room});
    return actors;
}

bool ParseOptions(int argc, char** argv, COptions& options)
{
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(arg, "--seconds") == 0 && hasValue)
            options.seconds = std::atoi(argv[++i]);
        else if (std::strcmp(arg, "--clients") == 0 && hasValue)
            options.clients = std::atoi(argv[++i]);
        else if (std::strcmp(arg, "--rate") == 0 && hasValue)
            options.rate = std::atoi(argv[++i]);
        else if (std::strcmp(arg, "--quiet-seconds") == 0 && hasValue)
            options.quietSeconds = std::atoi(argv[++i]);
        else if (std::strcmp(arg, "--cpus") == 0 && hasValue) {
            for (const QString& part : QString::fromLatin1(argv[++i]).split(','))
                options.cpus.push_back(part.toInt());
        } else
            return false;
    }
    // Bounded in count and time: what a loopback run on one machine can carry.
    return options.seconds >= 1 && options.seconds <= 600 && options.clients >= 1 && options.clients <= 60 &&
           options.rate >= 1 && options.rate <= 20 && options.quietSeconds >= 1 && options.quietSeconds <= 60;
}

int RunLoad(const COptions& options, const char* self);

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--clients-of") == 0) {
        if (argc != 7)
            return 2;
        QCoreApplication qt(argc, argv);
        CLoadClientOptions clients;
        clients.port = std::atoi(argv[2]);
        clients.tokensPath = QString::fromLocal8Bit(argv[3]);
        clients.seconds = std::atoi(argv[4]);
        clients.rate = std::atoi(argv[5]);
        clients.receiptsPath = QString::fromLocal8Bit(argv[6]);
        return RunLoadClients(clients);
    }
    COptions options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: remote_panel_load_bench [--seconds 1-600] [--clients 1-60] [--rate 1-20] "
                     "[--cpus A,B] [--quiet-seconds 1-60]\n");
        return 2;
    }
    QTemporaryDir home;
    setenv("HOME", home.path().toLocal8Bit().constData(), 1);
    setenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit().constData(), 1);
    setenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit().constData(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    qputenv("QT_LOGGING_RULES", "quorvel.remote.info=false;qt.qpa.*=false");
    return RunLoad(options, argv[0]);
}

namespace {

int RunLoad(const COptions& options, const char* self)
{
    // The simulator and the browsers are not the program: they run beside its two CPUs.
    CSimulatorProcess gateway({});
    if (!gateway.IsReady()) {
        std::fprintf(stderr, "remote_panel_load_bench: the simulator did not start\n");
        return 1;
    }
    const std::vector<int> allowed = AllowedCpus();
    std::vector<int> program = options.cpus;
    if (program.empty())
        program.assign(allowed.end() - std::min<ptrdiff_t>(2, ptrdiff_t(allowed.size())), allowed.end());
    std::vector<int> others;
    for (int cpu : allowed) {
        if (std::find(program.begin(), program.end(), cpu) == program.end())
            others.push_back(cpu);
    }
    if (others.empty())
        others = allowed;
    // Every thread the program's side starts from here on inherits the two CPUs.
    PinThisThread(program);

    int qtArgc = 1;
    char* qtArgv[] = {const_cast<char*>(self), nullptr};
    QApplication qt(qtArgc, qtArgv);
    QApplication::setQuitOnLastWindowClosed(false);
    // As the program does at start-up: the plan's actors are what a screen reader is told of.
    InstallPlanAccessibility();

    CHouseModel model;
    const std::vector<std::shared_ptr<CActor>> actors = BuildHouse(model, options.clients, gateway.Address());
    const std::shared_ptr<CActor> panelSwitch = actors.back();
    model.m_connected = true;
    CProjectDocument document(model);
    CPlanView view(model, document);
    view.resize(480, 640);
    view.show();

    // Wired as the application wires them: the worker's outcomes repaint the plan and tell the
    // remote; a browser's command repaints the plan as a tap does.
    COutcomeClock outcomes;
    outcomes.Watch(actors);
    CSendWorker worker(model, [&] {
        outcomes.Look();
        view.RequestRedraw();
        model.m_events.PostStatesChanged();
    });
    CTapClock taps(view, panelSwitch);
    CModelEvents::CListener listener;
    listener.actorQueued = [&](const std::shared_ptr<CActor>& actor, const CModelEvents::CQueued&) {
        taps.Queued(actor);
        view.RequestRedraw();
    };
    const int subscription = model.m_events.Subscribe(std::move(listener));
    worker.Start();

    QTemporaryDir run;
    const QString devicesPath = run.filePath(QStringLiteral("devices.json"));
    const QString tokensPath = run.filePath(QStringLiteral("tokens"));
    const QString receiptsPath = run.filePath(QStringLiteral("receipts"));
    QByteArray firstCookie;
    {
        CDeviceRegistry registry(devicesPath);
        QFile tokens(tokensPath);
        if (!tokens.open(QIODevice::WriteOnly))
            return 1;
        for (int i = 0; i < options.clients; ++i) {
            const QByteArray cookie = "quorvel_token=" + registry.Pair(QStringLiteral("Browser %1").arg(i));
            firstCookie = firstCookie.isEmpty() ? cookie : firstCookie;
            tokens.write(cookie + '\n');
        }
    }
    CWebRemote remote(model, &document.History(), devicesPath);
    if (!remote.Start(0, QHostAddress::LocalHost)) {
        std::fprintf(stderr, "remote_panel_load_bench: the remote does not listen: %s\n",
                     qPrintable(remote.ErrorText()));
        return 1;
    }
    // The hub's numbering of the switches, and the number of its last state message.
    std::map<int, size_t> actorOfId;
    for (const QJsonValue& actor : remote.House()["rooms"][0]["actors"].toArray()) {
        for (size_t i = 0; i < actors.size(); ++i) {
            if (actors[i]->m_name == actor["name"].toString())
                actorOfId[actor["id"].toInt()] = i;
        }
    }
    const auto lastSeq = [&] {
        CHttpRequest request;
        request.method = "GET";
        request.path = "/api/house";
        request.headers.append(qMakePair(QByteArray("Cookie"), firstCookie));
        return QJsonDocument::fromJson(remote.Handle(request).body).object()["seq"].toInteger();
    };

    QTimer tapTimer;
    tapTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tapTimer, &QTimer::timeout, [&] { taps.Tap(); });
    RunFor(300);
    tapTimer.start(kTapPeriodMs);
    RunFor(options.quietSeconds * 1000);
    const std::vector<double> before = taps.Take();

    // The browsers, on the other CPUs.
    QProcess clients;
    clients.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QByteArray said;
    QObject::connect(&clients, &QProcess::readyReadStandardOutput,
                     [&] { said += clients.readAllStandardOutput(); });
    clients.start(QString::fromLocal8Bit(self),
                  {QStringLiteral("--clients-of"), QString::number(remote.Port()), tokensPath,
                   QString::number(options.seconds), QString::number(options.rate), receiptsPath});
    if (!clients.waitForStarted(5000))
        return 1;
    {
        cpu_set_t set;
        CPU_ZERO(&set);
        for (int cpu : others)
            CPU_SET(cpu, &set);
        sched_setaffinity(clients.processId(), sizeof set, &set);
    }
    if (!RunUntil([&] { return said.contains("open\n"); }, 30000)) {
        std::fprintf(stderr, "remote_panel_load_bench: the clients did not all open their channels\n");
        return 1;
    }
    taps.Take();
    const double rssOpen = ResidentMiB();
    double rssPeak = rssOpen;
    std::vector<double> rssSamples;
    QTimer rssTimer;
    QObject::connect(&rssTimer, &QTimer::timeout, [&] {
        rssSamples.push_back(ResidentMiB());
        rssPeak = std::max(rssPeak, rssSamples.back());
    });
    rssTimer.start(1000);
    RunUntil([&] { return said.contains("stopped\n"); }, (options.seconds + 30) * 1000);
    rssTimer.stop();
    const std::vector<double> during = taps.Take();
    tapTimer.stop();
    // Every command answered and told before the last number is read.
    RunUntil(
        [&] {
            return model.m_queue.IsEmpty() && std::none_of(actors.begin(), actors.end(), [](const auto& a) {
                       return a->m_state.load() == ActorState::Sending;
                   });
        },
        5000);
    RunFor(300);
    const qint64 finalSeq = lastSeq();
    clients.write(QByteArray::number(finalSeq) + '\n');
    RunUntil([&] { return clients.state() == QProcess::NotRunning; }, 20000);
    said += clients.readAllStandardOutput();
    const double rssEnd = ResidentMiB();

    tapTimer.start(kTapPeriodMs);
    RunFor(options.quietSeconds * 1000);
    tapTimer.stop();
    const std::vector<double> after = taps.Take();
    worker.Stop();
    model.m_events.Unsubscribe(subscription);
    remote.Stop();

    // The browsers' figures and their receipts against the worker's outcomes.
    const QJsonObject figures = QJsonDocument::fromJson(said.mid(said.lastIndexOf('{'))).object();
    std::vector<double> latencies;
    long unmatched = 0;
    QFile receipts(receiptsPath);
    if (receipts.open(QIODevice::ReadOnly)) {
        std::map<size_t, std::vector<int64_t>> outcomeTimes;
        while (!receipts.atEnd()) {
            CReceiptRecord record{};
            if (receipts.read(reinterpret_cast<char*>(&record), sizeof record) != sizeof record)
                break;
            std::vector<int64_t> times(size_t(std::max(0, record.count)));
            receipts.read(reinterpret_cast<char*>(times.data()), qint64(times.size() * sizeof(int64_t)));
            const auto actor = actorOfId.find(record.actorId);
            // The panel's switch flipped before the browsers came too; its outcomes are not set
            // against theirs.
            if (actor == actorOfId.end() || actors[actor->second] == panelSwitch)
                continue;
            auto [known, fresh] = outcomeTimes.try_emplace(actor->second);
            if (fresh)
                known->second = outcomes.Times(actor->second);
            const std::vector<int64_t>& worker = known->second;
            unmatched += long(std::max(worker.size(), times.size()) - std::min(worker.size(), times.size()));
            for (size_t n = 0; n < std::min(worker.size(), times.size()); ++n)
                latencies.push_back(double(times[n] - worker[n]) / 1e6);
        }
    }

    const CPercentiles receipt = Percentiles(latencies);
    std::vector<double> quiet = before;
    quiet.insert(quiet.end(), after.begin(), after.end());
    const CPercentiles tapQuiet = Percentiles(quiet);
    const CPercentiles tapBefore = Percentiles(before);
    const CPercentiles tapAfter = Percentiles(after);
    const CPercentiles tapLoad = Percentiles(during);
    const double rssWarm = rssSamples.size() > 10 ? rssSamples[9] : rssOpen;
    const long gaps = figures["gaps"].toInteger() + figures["orderFaults"].toInteger();
    const bool complete = gaps == 0 && figures["behind"].toInteger() == 0 && unmatched == 0;

    std::printf("program on CPUs %s, clients on %s; %d clients x %d commands/s for %d s, simulator at %s\n",
                qPrintable(CpuList(program)), qPrintable(CpuList(others)), options.clients, options.rate,
                options.seconds, gateway.AddressText().c_str());
    std::printf("commands sent %lld, refused %lld, errors %lld; state messages %lld (last number %lld), "
                "messages heard %lld\n",
                figures["sent"].toInteger(), figures["refused"].toInteger(), figures["errors"].toInteger(),
                finalSeq, finalSeq, figures["messages"].toInteger());
    std::printf(
        "every client heard every transition in order: %s (gaps or order faults %ld, clients behind %lld, "
        "outcomes unmatched %ld)\n",
        complete ? "yes" : "NO", gaps, figures["behind"].toInteger(), unmatched);
    std::printf("worker outcome to receipt: p50 %.2f ms, p99 %.2f ms, max %.2f ms (%zu receipts)\n",
                receipt.p50, receipt.p99, receipt.max, receipt.count);
    std::printf(
        "tap to paint without clients: p50 %.2f ms, p99 %.2f ms (%zu taps; before p50 %.2f, after p50 "
        "%.2f)\n",
        tapQuiet.p50, tapQuiet.p99, tapQuiet.count, tapBefore.p50, tapAfter.p50);
    std::printf("tap to paint with clients:    p50 %.2f ms, p99 %.2f ms (%zu taps, %d lost)\n", tapLoad.p50,
                tapLoad.p99, tapLoad.count, taps.Lost());
    std::printf("tap to paint with / without: p50 %.2f x, p99 %.2f x\n",
                tapQuiet.p50 > 0 ? tapLoad.p50 / tapQuiet.p50 : 0.0,
                tapQuiet.p99 > 0 ? tapLoad.p99 / tapQuiet.p99 : 0.0);
    std::printf(
        "resident memory: %.1f MiB with the channels open, %.1f MiB after 10 s, peak %.1f MiB, %.1f MiB at "
        "the end\n",
        rssOpen, rssWarm, rssPeak, rssEnd);
    return complete ? 0 : 1;
}

} // namespace
