// The web remote under load: 50 browsers on the live channel, each sending 5 commands a second
// for a minute (QUORVEL_LOAD_SECONDS for another span), against the gateway simulator, the
// whole process and the simulator pinned to two cores. Reports whether every client saw every
// transition in order (no gap in the sequence, sending before each outcome), the time from the
// worker's outcome (or the queue, for "sending") to each client's receipt, and how resident
// memory grew.

#include "bench/SimulatorProcess.h"
#include "gateway/SendWorker.h"
#include "model/HouseModel.h"
#include "remote/WebRemote.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWebSocket>

#include <benchmark/benchmark.h>

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

namespace {

constexpr int kClients = 50;
constexpr int kCommandsPerSecond = 5;
constexpr int kMaxSequence = 1 << 21;

qint64 NowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

long ResidentKiB()
{
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// When each state message had its cause: the worker's outcome or the queue. Written on the hub's
// thread before the message is sent, read by the clients' thread after it arrived.
std::vector<std::atomic<qint64>> g_origin(kMaxSequence);

struct CClientStats
{
    std::vector<double> latencyMs;
    int gaps = 0;
    int outOfOrder = 0;
    int messages = 0;
};

// One browser: its channel, its timer, what it saw.
class CLoadClient : public QObject
{
public:
    CLoadClient(quint16 port, const QByteArray& cookie, int actorId) : m_actorId(actorId)
    {
        connect(&m_socket, &QWebSocket::textMessageReceived, this,
                [this](const QString& text) { Receive(text); });
        QNetworkRequest request(QUrl(QStringLiteral("ws://127.0.0.1:%1/api/live").arg(port)));
        request.setRawHeader("Cookie", cookie);
        request.setRawHeader("Origin", "http://127.0.0.1:" + QByteArray::number(port));
        m_socket.open(request);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            m_socket.sendTextMessage(QStringLiteral("{\"type\":\"toggle\",\"id\":%1}").arg(m_actorId));
        });
    }
    void StartSending() { m_timer.start(1000 / kCommandsPerSecond); }
    void StopSending() { m_timer.stop(); }
    bool IsOpen() const { return m_sawHouse; }
    CClientStats m_stats;

private:
    void Receive(const QString& text)
    {
        const qint64 now = NowNs();
        const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
        const QString type = message["type"].toString();
        if (type == QLatin1String("house")) {
            m_sawHouse = true;
            m_seq = message["seq"].toInteger();
            return;
        }
        if (type != QLatin1String("actor"))
            return;
        ++m_stats.messages;
        const qint64 seq = message["seq"].toInteger();
        if (seq != m_seq + 1)
            ++m_stats.gaps;
        m_seq = seq;
        const qint64 origin = seq < kMaxSequence ? g_origin[seq].load() : 0;
        if (origin > 0)
            m_stats.latencyMs.push_back((now - origin) / 1e6);
        // Every outcome follows a "sending" of its actor, and every "sending" a settled state.
        const QString state = message["state"].toString();
        QString& last = m_last[message["id"].toInt()];
        const bool sending = state == QLatin1String("sending");
        const bool outcome = state == QLatin1String("confirmed") || state == QLatin1String("failed");
        if ((outcome && last != QLatin1String("sending")) || (sending && last == QLatin1String("sending")))
            ++m_stats.outOfOrder;
        last = state;
    }

    QWebSocket m_socket;
    QTimer m_timer;
    int m_actorId;
    bool m_sawHouse = false;
    qint64 m_seq = 0;
    QHash<int, QString> m_last;
};

void LiveChannelUnderLoad(benchmark::State& state)
{
    const int seconds = qEnvironmentVariableIntValue("QUORVEL_LOAD_SECONDS") > 0
                            ? qEnvironmentVariableIntValue("QUORVEL_LOAD_SECONDS")
                            : 60;
    CSimulatorProcess simulator({});
    QTemporaryDir folder;
    CHouseModel model;
    model.m_connected = true;
    auto room = std::make_shared<CRoom>();
    model.AppendRoom(room);
    for (int i = 0; i < kClients; ++i) {
        auto actor = std::make_shared<CActor>(10 + (i % 7) * 30, 10 + (i / 7) * 40);
        actor->SetFrameField(kFrameSystem, 2);
        actor->SetFrameField(kFrameAddress, uint16_t(i + 1));
        actor->m_ip = simulator.Address();
        model.AppendActor(*room, actor);
    }

    // Causes are stamped before the remote hears of them, and the messages they made are
    // numbered after: the first listener runs before the remote's, the second after it.
    std::unique_ptr<CWebRemote> remote;
    std::atomic<qint64> firstOutcome{0};
    qint64 before = 0;
    qint64 cause = 0;
    CModelEvents::CListener stamp;
    stamp.actorQueued = [&](const std::shared_ptr<CActor>&, const CModelEvents::CQueued&) {
        before = remote->Sequence();
        cause = NowNs();
    };
    stamp.statesChanged = [&] {
        before = remote->Sequence();
        cause = firstOutcome.exchange(0);
    };
    model.m_events.Subscribe(stamp);
    CSendWorker worker(model, [&] {
        qint64 none = 0;
        firstOutcome.compare_exchange_strong(none, NowNs());
        model.m_events.PostStatesChanged();
    });
    remote = std::make_unique<CWebRemote>(model, nullptr, folder.filePath(QStringLiteral("devices.json")));
    CModelEvents::CListener number;
    const auto numberMessages = [&] {
        for (qint64 seq = before + 1; seq <= remote->Sequence() && seq < kMaxSequence; ++seq)
            g_origin[seq] = cause;
    };
    number.actorQueued = [&](const std::shared_ptr<CActor>&, const CModelEvents::CQueued&) {
        numberMessages();
    };
    number.statesChanged = numberMessages;
    model.m_events.Subscribe(number);
    worker.Start();
    if (!remote->Start(0, QHostAddress::LocalHost)) {
        state.SkipWithError("the remote does not listen");
        return;
    }

    std::vector<QByteArray> cookies;
    for (int i = 0; i < kClients; ++i) {
        CHttpRequest pair;
        pair.method = "POST";
        pair.path = "/api/pair";
        pair.peer = QHostAddress(quint32(0x0a000001 + i));
        pair.headers = {qMakePair(QByteArray("Host"), QByteArray("h")),
                        qMakePair(QByteArray("Origin"), QByteArray("http://h")),
                        qMakePair(QByteArray("Content-Type"), QByteArray("application/json"))};
        pair.body = "{\"code\":\"" + remote->NewPairingCode().toLatin1() + "\"}";
        const CHttpReply reply = remote->Handle(pair);
        for (const auto& [name, value] : reply.headers) {
            if (name == "Set-Cookie")
                cookies.push_back(value.split(';').value(0));
        }
    }
    const QJsonObject house = remote->House();

    QThread clientThread;
    QObject onClientThread;
    onClientThread.moveToThread(&clientThread);
    clientThread.start();
    std::vector<CLoadClient*> clients;
    const quint16 port = remote->Port();
    for (int i = 0; i < kClients; ++i) {
        const int id = house["rooms"][0]["actors"][i]["id"].toInt();
        QMetaObject::invokeMethod(
            &onClientThread, [&, i, id] { clients.push_back(new CLoadClient(port, cookies[i], id)); },
            Qt::BlockingQueuedConnection);
    }
    const auto spin = [](int ms) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    };
    for (int i = 0; i < 500 && remote->LiveClients() < kClients; ++i)
        spin(10);
    spin(500);
    const long residentBefore = ResidentKiB();

    for (auto _ : state) {
        for (CLoadClient* client : clients)
            QMetaObject::invokeMethod(
                client, [client] { client->StartSending(); }, Qt::BlockingQueuedConnection);
        spin(seconds * 1000);
        for (CLoadClient* client : clients)
            QMetaObject::invokeMethod(
                client, [client] { client->StopSending(); }, Qt::BlockingQueuedConnection);
        // The last commands settle and reach everyone.
        spin(model.m_sendTimeout * model.m_sendAttempts + 1000);
    }
    const long residentAfter = ResidentKiB();

    std::vector<double> latencies;
    int gaps = 0;
    int outOfOrder = 0;
    int messages = 0;
    for (CLoadClient* client : clients) {
        QMetaObject::invokeMethod(
            client,
            [&, client] {
                latencies.insert(latencies.end(), client->m_stats.latencyMs.begin(),
                                 client->m_stats.latencyMs.end());
                gaps += client->m_stats.gaps;
                outOfOrder += client->m_stats.outOfOrder;
                messages += client->m_stats.messages;
                delete client;
            },
            Qt::BlockingQueuedConnection);
    }
    clientThread.quit();
    clientThread.wait();
    remote->Stop();
    worker.Stop();

    std::sort(latencies.begin(), latencies.end());
    const auto percentile = [&](double p) {
        return latencies.empty() ? 0.0
                                 : latencies[std::min(latencies.size() - 1, size_t(p * latencies.size()))];
    };
    state.counters["clients"] = kClients;
    state.counters["messages_per_client"] = double(messages) / kClients;
    state.counters["gaps"] = gaps;
    state.counters["out_of_order"] = outOfOrder;
    state.counters["p50_ms"] = percentile(0.50);
    state.counters["p99_ms"] = percentile(0.99);
    state.counters["max_ms"] = latencies.empty() ? 0 : latencies.back();
    state.counters["rss_growth_kib"] = double(residentAfter - residentBefore);
    state.counters["rss_kib"] = double(residentAfter);
}

BENCHMARK(LiveChannelUnderLoad)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Two cores for everything: this process's threads and the simulator it starts.
    cpu_set_t cores;
    CPU_ZERO(&cores);
    CPU_SET(0, &cores);
    CPU_SET(1, &cores);
    sched_setaffinity(0, sizeof cores, &cores);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
