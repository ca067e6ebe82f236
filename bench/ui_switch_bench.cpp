// Room switches and resizes as a wall panel meets them: a 20-room project of 200 actors a room,
// each room with a background file of its own, shown in a plan of 1920 x 1080 or 3840 x 2160.
// Each measurement runs beside its floor in the same run, interleaved: a room switch (PageDown,
// until the new room is painted) against a full-window repaint of the same plan; a resize step
// (a few pixels, then the paint) against the same step of a bare window of that size.
// Reported are medians of the iterations and the median of their ratios.
#include "model/HouseModel.h"
#include "project/ProjectDocument.h"
#include "view/BackBuffer.h"
#include "view/PlanBackgrounds.h"
#include "view/PlanView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <numeric>
#include <vector>

namespace {

using CClock = std::chrono::steady_clock;

constexpr int kRooms = 20;
constexpr int kActorsPerRoom = 200;

double Milliseconds(CClock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// A photo-like background: a gradient with detail, so neither decoding nor scaling is trivial.
QImage Photo(const QSize& size, int seed)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor::fromHsv((seed * 29) % 360, 60, 230));
    gradient.setColorAt(1, QColor::fromHsv((seed * 29 + 120) % 360, 90, 140));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(QColor(40, 40, 40));
    for (int x = 0; x < size.width(); x += 64)
        painter.drawLine(x, 0, size.width() - x, size.height());
    return image;
}

// The project file for backgrounds of one size, written once per run.
QString ProjectFile(const QSize& background, const QSize& frame)
{
    static QTemporaryDir folder;
    static std::map<std::pair<int, int>, QString> written;
    const auto key = std::make_pair(background.width(), frame.width());
    if (written.count(key))
        return written[key];
    const QString tag =
        QStringLiteral("%1x%2-%3").arg(background.width()).arg(background.height()).arg(frame.width());
    QByteArray text = "<?xml version=\"0.1\" standalone=\"no\" ?>\n<config planbreite=\"" +
                      QByteArray::number(frame.width()) + "\" planhoehe=\"" +
                      QByteArray::number(frame.height()) + "\">\n";
    for (int room = 0; room < kRooms; ++room) {
        const QString path =
            QDir(folder.path()).filePath(QStringLiteral("plan-%1-%2.bmp").arg(tag).arg(room));
        Photo(background, room).save(path, "BMP");
        text += "<raum name=\"Raum " + QByteArray::number(room) + "\"><picture name=\"" +
                QFile::encodeName(path) + "\" />\n";
        for (int i = 0; i < kActorsPerRoom; ++i) {
            const int x = (i % 20) * (frame.width() - 40) / 20;
            const int y = (i / 20) * (frame.height() - 50) / 10;
            text += "<schalter name=\"R" + QByteArray::number(room) + " Licht " + QByteArray::number(i) +
                    "\"><position x=\"" + QByteArray::number(x) + "\" y=\"" + QByteArray::number(y) +
                    "\" /></schalter>\n";
        }
        text += "</raum>\n";
    }
    text += "</config>\n";
    const QString path = QDir(folder.path()).filePath(QStringLiteral("haus-%1.qvx").arg(tag));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text);
    file.close();
    written[key] = path;
    return path;
}

// The panel's plan, shown in a window of the plan frame's size, its first room painted and the
// rooms beside it prepared, as after a start the user then waits a moment.
struct CPanel
{
    CPanel(const QSize& window, const QSize& background)
    {
        if (!document.Load(ProjectFile(background, window)) || model.RoomCount() != kRooms) {
            std::fprintf(stderr, "ui_switch_bench: the project did not load\n");
            std::abort();
        }
        view.resize(window);
        view.show();
        if (!QTest::qWaitForWindowExposed(&view))
            std::abort();
        view.ProjectChanged();
        Paint();
        view.Backgrounds().WaitUntilPrepared();
    }

    double Paint()
    {
        const CClock::time_point start = CClock::now();
        view.repaint();
        return Milliseconds(CClock::now() - start);
    }

    double Key(int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        const CClock::time_point start = CClock::now();
        QApplication::sendEvent(&view, &press);
        view.repaint();
        return Milliseconds(CClock::now() - start);
    }

    CHouseModel model;
    CProjectDocument document{model};
    CPlanView view{model, document};
};

void Report(benchmark::State& state, const std::vector<double>& times, const std::vector<double>& floors,
            const char* name)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < times.size(); ++i)
        ratios.push_back(times[i] / floors[i]);
    state.counters[std::string(name) + "_ms"] = Median(times);
    state.counters["floor_ms"] = Median(floors);
    state.counters["x_floor"] = Median(ratios);
}

enum SwitchKind
{
    kNeighbourPrepared = 0, // the next room, prepared while the user looked at this one
    kReturn = 1,            // back to the room shown before
    kInQuickSuccession = 2, // PageDown again at once: the thread may not have prepared it yet
};

// One iteration: a tour of switches of one kind, each beside a full repaint of the plan.
void BM_RoomSwitch(benchmark::State& state)
{
    const QSize window(int(state.range(0)), int(state.range(1)));
    const QSize background(int(state.range(2)), int(state.range(3)));
    const auto kind = SwitchKind(state.range(4));
    std::vector<double> switches;
    std::vector<double> repaints;
    std::vector<double> firstVisits;
    std::vector<double> tenths;
    for (auto _ : state) {
        state.PauseTiming();
        CPanel panel(window, background);
        state.ResumeTiming();
        for (int step = 1; step < 12; ++step) {
            repaints.push_back(panel.Paint());
            double time = 0;
            if (kind == kReturn) {
                time = panel.Key(Qt::Key_PageUp);
                panel.view.Backgrounds().WaitUntilPrepared();
                repaints.push_back(panel.Paint());
                switches.push_back(time);
                time = panel.Key(Qt::Key_PageDown);
            } else {
                time = panel.Key(Qt::Key_PageDown);
            }
            switches.push_back(time);
            if (step == 1)
                firstVisits.push_back(time);
            if (step == 10)
                tenths.push_back(time);
            if (kind != kInQuickSuccession)
                panel.view.Backgrounds().WaitUntilPrepared();
        }
    }
    Report(state, switches, repaints, "switch");
    state.counters["first_ms"] = Median(firstVisits);
    state.counters["tenth_ms"] = Median(tenths);
}

// A bare window of the same size: what any window pays for a resize step and its paint.
class CBareWindow : public QWidget
{
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::white); }
};

double ResizeStep(QWidget& widget, const QSize& size)
{
    const CClock::time_point start = CClock::now();
    widget.resize(size);
    QApplication::sendPostedEvents(&widget);
    widget.repaint();
    return Milliseconds(CClock::now() - start);
}

// The window's height changes by 8 pixels and back, as while its edge is dragged: each step of
// the plan beside the same step of a bare window.
void BM_ResizeStep(benchmark::State& state)
{
    const QSize window(int(state.range(0)), int(state.range(1)));
    CPanel panel(window, QSize(1024, 768));
    CBareWindow bare;
    bare.resize(window);
    bare.show();
    if (!QTest::qWaitForWindowExposed(&bare))
        std::abort();
    bare.repaint();
    std::vector<double> steps;
    std::vector<double> bareSteps;
    bool full = true;
    for (auto _ : state) {
        full = !full;
        const QSize size = full ? window : window - QSize(0, 8);
        bareSteps.push_back(ResizeStep(bare, size));
        steps.push_back(ResizeStep(panel.view, size));
    }
    Report(state, steps, bareSteps, "step");
    // Repaints a second of a live drag, one step after the other.
    const double total = std::accumulate(steps.begin(), steps.end(), 0.0);
    const double bareTotal = std::accumulate(bareSteps.begin(), bareSteps.end(), 0.0);
    state.counters["drag_fps"] = 1000.0 * double(steps.size()) / total;
    state.counters["bare_fps"] = 1000.0 * double(bareSteps.size()) / bareTotal;
}

} // namespace

BENCHMARK(BM_RoomSwitch)
    ->ArgNames({"w", "h", "bgw", "bgh", "kind"})
    ->Args({1920, 1080, 1024, 768, kNeighbourPrepared})
    ->Args({1920, 1080, 1024, 768, kReturn})
    ->Args({1920, 1080, 1024, 768, kInQuickSuccession})
    ->Args({1920, 1080, 4032, 3024, kNeighbourPrepared})
    ->Args({1920, 1080, 4032, 3024, kReturn})
    ->Args({1920, 1080, 4032, 3024, kInQuickSuccession})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_ResizeStep)
    ->ArgNames({"w", "h"})
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The model reads the gateway's settings when it is made; a fresh folder has none.
    QTemporaryDir settings;
    setenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit().constData(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
