// Start-up to the first painted plan: the application object reads the settings, the main
// frame comes up with a 20-room project (a background picture per room, five actors each),
// the worker starts, the handshake with an answering gateway succeeds, and the plan view has
// painted once. The gateway is the simulator on a loopback address.
#include "app/MainFrame.h"
#include "app/PlanApp.h"
#include "model/HouseModel.h"
#include "model/Settings.h"
#include "view/PlanView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

const int kRooms = 20;
const int kSwitchesPerRoom = 3;
const int kDimmersPerRoom = 2;

// A loopback address of this run's own, so a simulator that is already running elsewhere on
// the machine (the demo, a test) does not answer in its place.
QString GatewayAddress()
{
    const int pid = int(getpid());
    return QStringLiteral("127.77.%1.%2").arg((pid >> 8) & 0xff).arg(1 + pid % 250);
}

QString ActorXml(const char* kind, int index, int x, int y)
{
    return QStringLiteral("        <%1 name=\"%1 %2\">\n"
                          "            <position x=\"%3\" y=\"%4\" />\n"
                          "            <q40actor ip=\"%5\" system=\"2\" hc=\"1\" hc2=\"2\" address=\"%2\" "
                          "value=\"0\" />\n"
                          "        </%1>\n")
        .arg(QString::fromLatin1(kind))
        .arg(index)
        .arg(x)
        .arg(y)
        .arg(GatewayAddress());
}

// Writes the project and its background pictures into folder; returns the project's path.
QString WriteProject(const QDir& folder)
{
    QString xml = QStringLiteral("<?xml version=\"0.1\" standalone=\"no\" ?>\n<config>\n");
    for (int room = 0; room < kRooms; ++room) {
        QImage background(240, 320, QImage::Format_RGB888);
        background.fill(QColor::fromHsv(room * 360 / kRooms, 60, 230));
        QPainter(&background).drawRect(20, 20, 200, 280);
        const QString picture = folder.filePath(QStringLiteral("room%1.bmp").arg(room));
        background.save(picture, "BMP");
        xml += QStringLiteral("    <raum name=\"Raum %1\">\n").arg(room);
        int actor = 0;
        for (int i = 0; i < kSwitchesPerRoom; ++i, ++actor)
            xml += ActorXml("schalter", actor, 20 + 40 * actor, 60);
        for (int i = 0; i < kDimmersPerRoom; ++i, ++actor)
            xml += ActorXml("dimmer", actor, 20 + 40 * actor, 140);
        xml += QStringLiteral("        <picture name=\"%1\" />\n    </raum>\n").arg(picture);
    }
    xml += QStringLiteral("</config>\n");
    const QString path = folder.filePath(QStringLiteral("house.qvx"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(xml.toLatin1()) < 0)
        std::abort();
    return path;
}

// Counts paint events of the plan view; the first one after start-up ends a measurement.
class CPaintWatch : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && qobject_cast<CPlanView*>(watched))
            m_painted = true;
        return false;
    }
    bool m_painted = false;
};

void BM_StartupToFirstPaintedPlan(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString project = WriteProject(QDir(folder.path()));

    QProcess simulator;
    simulator.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    simulator.start(QStringLiteral(QUORVEL_SIM_PATH), {QStringLiteral("--address"), GatewayAddress()});
    if (!simulator.waitForStarted() || !simulator.waitForReadyRead(5000)) {
        state.SkipWithError("the gateway simulator did not start");
        return;
    }

    WriteGatewaySettings(GatewayAddress(), QString());
    CPaintWatch watch;
    qApp->installEventFilter(&watch);
    bool connected = true;
    for (auto _ : state) {
        WriteFileNameSetting(project);
        watch.m_painted = false;
        {
            // Each start has a model of its own, as each run of the program has.
            CHouseModel model;
            CPlanApp app(model);
            app.Startup();
            while (!watch.m_painted)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            connected = connected && model.m_connected;
            state.PauseTiming();
            app.MainFrame()->hide();
        }
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    qApp->removeEventFilter(&watch);
    simulator.kill();
    simulator.waitForFinished();
    if (!connected)
        state.SkipWithError("the handshake with the simulator failed");
    state.counters["rooms"] = kRooms;
}
BENCHMARK(BM_StartupToFirstPaintedPlan)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

// The offscreen platform warns about every frame it shows; the figures are what matters here.
void QuietOffscreenWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.contains(QStringLiteral("propagateSizeHints")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

int main(int argc, char** argv)
{
    qInstallMessageHandler(QuietOffscreenWarnings);
    // Settings of the run stay in a folder of their own, never the user's.
    QTemporaryDir home;
    setenv("HOME", home.path().toLocal8Bit().constData(), 1);
    setenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit().constData(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication qt(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
