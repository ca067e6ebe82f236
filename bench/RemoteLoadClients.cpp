#include "bench/RemoteLoadClients.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QSocketNotifier>
#include <QTimer>
#include <QWebSocket>

#include <chrono>
#include <cstdio>
#include <memory>
#include <unistd.h>
#include <vector>

int64_t SteadyNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

QString LoadSwitchName(int client)
{
    return QStringLiteral("Last %1").arg(client);
}

namespace {

constexpr int kFinalWaitMs = 10000;

struct CClient
{
    int index = 0;
    QWebSocket socket;
    int switchId = 0;
    bool open = false;
    qint64 lastSeq = -1;
    long messages = 0;
    long gaps = 0;        // a state message whose number is not the one after the last
    long orderFaults = 0; // "sending" twice, or an outcome without a "sending" before it
    long refused = 0;
    long errors = 0;
    long sent = 0;
    QHash<int, QString> lastState;
    QHash<int, std::vector<int64_t>> confirmedAt;

    void OnMessage(const QString& text)
    {
        const int64_t receivedAt = SteadyNanoseconds();
        ++messages;
        const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
        const QString type = message.value("type").toString();
        if (type == QLatin1String("house")) {
            lastSeq = message.value("seq").toInteger();
            lastState.clear();
            for (const QJsonValue& room : message["house"]["rooms"].toArray()) {
                for (const QJsonValue& actor : room["actors"].toArray()) {
                    if (actor["name"].toString() == LoadSwitchName(index))
                        switchId = actor["id"].toInt();
                }
            }
            open = true;
        } else if (type == QLatin1String("actor")) {
            const qint64 seq = message.value("seq").toInteger();
            if (seq != lastSeq + 1)
                ++gaps;
            lastSeq = seq;
            const int id = message.value("id").toInt();
            const QString state = message.value("state").toString();
            const QString before = lastState.value(id);
            const bool sending = state == QLatin1String("sending");
            if (sending ? before == QLatin1String("sending")
                        : (!before.isEmpty() && before != QLatin1String("sending")))
                ++orderFaults;
            lastState.insert(id, state);
            if (state == QLatin1String("confirmed"))
                confirmedAt[id].push_back(receivedAt);
        } else if (type == QLatin1String("refused")) {
            ++refused;
        } else {
            ++errors;
        }
    }
};

void Say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

bool WriteReceipts(const QString& path, const std::vector<std::unique_ptr<CClient>>& clients)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const auto& client : clients) {
        for (auto it = client->confirmedAt.cbegin(); it != client->confirmedAt.cend(); ++it) {
            const CReceiptRecord record{int32_t(client->index), int32_t(it.key()), int32_t(it->size())};
            file.write(reinterpret_cast<const char*>(&record), sizeof record);
            file.write(reinterpret_cast<const char*>(it->data()), qint64(it->size() * sizeof(int64_t)));
        }
    }
    return file.error() == QFileDevice::NoError;
}

} // namespace

int RunLoadClients(const CLoadClientOptions& options)
{
    QFile tokens(options.tokensPath);
    if (!tokens.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "clients: cannot read the tokens\n");
        return 1;
    }
    const QByteArray origin = "http://127.0.0.1:" + QByteArray::number(options.port);
    std::vector<std::unique_ptr<CClient>> clients;
    for (const QByteArray& cookie : tokens.readAll().split('\n')) {
        if (cookie.isEmpty())
            continue;
        auto client = std::make_unique<CClient>();
        client->index = int(clients.size());
        CClient* raw = client.get();
        QObject::connect(&raw->socket, &QWebSocket::textMessageReceived,
                         [raw](const QString& text) { raw->OnMessage(text); });
        QNetworkRequest request(QUrl(QStringLiteral("ws://127.0.0.1:%1/api/live").arg(options.port)));
        request.setRawHeader("Cookie", cookie);
        request.setRawHeader("Origin", origin);
        raw->socket.open(request);
        clients.push_back(std::move(client));
    }
    const auto all = [&clients](auto holds) {
        for (const auto& client : clients) {
            if (!holds(*client))
                return false;
        }
        return true;
    };

    // Every client's timer fires at the rate, the clients' phases spread over one period.
    const int periodMs = 1000 / qMax(1, options.rate);
    std::vector<std::unique_ptr<QTimer>> timers;
    QTimer stop;
    stop.setSingleShot(true);
    QTimer openCheck;
    QObject::connect(&openCheck, &QTimer::timeout, [&] {
        if (!all([](const CClient& c) { return c.open && c.switchId > 0; }))
            return;
        openCheck.stop();
        Say("open");
        for (const auto& client : clients) {
            auto timer = std::make_unique<QTimer>();
            timer->setTimerType(Qt::PreciseTimer);
            CClient* raw = client.get();
            QObject::connect(timer.get(), &QTimer::timeout, [raw] {
                raw->socket.sendTextMessage(
                    QStringLiteral("{\"type\":\"toggle\",\"id\":%1}").arg(raw->switchId));
                ++raw->sent;
            });
            QTimer* started = timer.get();
            QTimer::singleShot(periodMs * client->index / int(clients.size()), Qt::PreciseTimer, started,
                               [started, periodMs] { started->start(periodMs); });
            timers.push_back(std::move(timer));
        }
        stop.start(options.seconds * 1000);
    });
    openCheck.start(5);
    QObject::connect(&stop, &QTimer::timeout, [&] {
        timers.clear();
        Say("stopped");
    });

    // The last number the hub sent, then the wait until everyone heard it.
    qint64 finalSeq = -1;
    QByteArray input;
    QSocketNotifier stdinReady(STDIN_FILENO, QSocketNotifier::Read);
    QTimer finalCheck;
    int finalWaited = 0;
    QObject::connect(&stdinReady, &QSocketNotifier::activated, [&] {
        char chunk[64];
        const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (got <= 0) {
            stdinReady.setEnabled(false);
            return;
        }
        input.append(chunk, got);
        if (input.contains('\n')) {
            finalSeq = input.trimmed().toLongLong();
            stdinReady.setEnabled(false);
            finalCheck.start(10);
        }
    });
    QObject::connect(&finalCheck, &QTimer::timeout, [&] {
        finalWaited += 10;
        const bool heard = all([finalSeq](const CClient& c) { return c.lastSeq >= finalSeq; });
        if (!heard && finalWaited < kFinalWaitMs)
            return;
        finalCheck.stop();
        QCoreApplication::exit(0);
    });
    QCoreApplication::exec();

    QJsonObject figures;
    long messages = 0, gaps = 0, orderFaults = 0, refused = 0, errors = 0, sent = 0, behind = 0;
    for (const auto& client : clients) {
        messages += client->messages;
        gaps += client->gaps;
        orderFaults += client->orderFaults;
        refused += client->refused;
        errors += client->errors;
        sent += client->sent;
        behind += client->lastSeq < finalSeq ? 1 : 0;
    }
    figures.insert("clients", int(clients.size()));
    figures.insert("messages", qint64(messages));
    figures.insert("gaps", qint64(gaps));
    figures.insert("orderFaults", qint64(orderFaults));
    figures.insert("refused", qint64(refused));
    figures.insert("errors", qint64(errors));
    figures.insert("sent", qint64(sent));
    figures.insert("behind", qint64(behind));
    figures.insert("receipts", WriteReceipts(options.receiptsPath, clients));
    std::printf("%s\n", QJsonDocument(figures).toJson(QJsonDocument::Compact).constData());
    std::fflush(stdout);
    return 0;
}
