// Paints a room of 100 actors, each with its own pictures and a name, over a background,
// at a handheld's and a desktop's client size. The background's source size varies at a
// fixed client size to show that a paint does not depend on it. BM_PaintScaled draws a panel's
// 800 x 480 plan frame scaled to the window and reports its time against one full-frame copy
// measured in the same run (x_copy): a whole paint of the window, the paint that follows one
// actor's change of state (its place recomposed and painted), and the first paint after a
// resize (the whole room composed again at the new scale).
#include "model/HouseModel.h"
#include "project/ProjectDocument.h"
#include "view/BackBuffer.h"
#include "view/PlanView.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kActors = 100;

QImage PatternPicture(const QSize& size, int seed)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0, 0, 255)); // the transparent colour, as in the built-in pictures
    QPainter painter(&image);
    painter.setBrush(QColor::fromHsv((seed * 37) % 360, 200, 220));
    painter.drawEllipse(QRect(QPoint(0, 0), size).adjusted(3, 3, -3, -3));
    return image;
}

// A gradient of that size written as a BMP file of its own, kept for the run; its path.
QString BackgroundFile(const QSize& size)
{
    static QTemporaryDir folder;
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor(230, 220, 200));
    gradient.setColorAt(1, QColor(120, 140, 170));
    painter.fillRect(image.rect(), gradient);
    painter.end();
    const QString path =
        folder.filePath(QStringLiteral("background-%1x%2.bmp").arg(size.width()).arg(size.height()));
    if (!QFile::exists(path))
        image.save(path, "BMP");
    return path;
}

// A fresh room of kActors actors spread over an area of that size (the client area, or the
// plan frame), as the model's one room.
void BuildRoom(CHouseModel& model, const QSize& client, const QSize& backgroundSize)
{
    std::vector<std::shared_ptr<CActor>> actors;
    for (int i = 0; i < kActors; ++i) {
        const int x = (i % 10) * (client.width() - 32) / 10;
        const int y = (i / 10) * (client.height() - 48) / 10;
        auto actor = std::make_shared<CActor>(x, y);
        actors.push_back(actor);
        actor->m_kind = i % 2 ? ActorKind::Dimmer : ActorKind::Switch;
        actor->m_name = QStringLiteral("Licht %1").arg(i);
        actor->m_state = ActorState(i % 5);
        actor->m_confirmedValue = i % 3 ? 0 : (actor->m_kind == ActorKind::Switch ? 255 : 9);
        for (int slot = 0; slot < kPictureSlots; ++slot)
            actor->m_picture[slot] = PatternPicture(QSize(32, 32), i * kPictureSlots + slot);
    }
    auto room = std::make_shared<CRoom>(std::move(actors));
    room->m_name = QStringLiteral("Wohnzimmer");
    room->SetBackgroundPath(BackgroundFile(backgroundSize));
    model.ReplaceRooms({room});
}

void BM_PaintRoom(benchmark::State& state)
{
    const QSize client(int(state.range(0)), int(state.range(1)));
    const QSize backgroundSize(int(state.range(2)), int(state.range(3)));
    // No worker: nothing is sent here, and its status polls would only add noise.
    CHouseModel model;
    CProjectDocument document(model);
    CPlanView view(model, document);
    view.resize(client);
    BuildRoom(model, client, backgroundSize);
    QImage screen = PageAlignedImage(client);
    // The first paint scales the background and keys the pictures; every later one reuses them.
    view.render(&screen);
    for (auto _ : state) {
        view.render(&screen);
        benchmark::DoNotOptimize(screen.constBits());
    }
}

using CClock = std::chrono::steady_clock;

double Seconds(CClock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

// One full-frame copy: a window-sized opaque image drawn onto another, what a back buffer's
// final blit costs. Drawn with its source rectangle named, as the plan copies its layer: Qt
// then blits the rows, which is faster than the plain draw of a whole image, so no paint can
// look cheaper than the copy it contains.
double FullFrameCopySeconds(const QSize& window)
{
    QImage source = PageAlignedImage(window);
    source.fill(QColor(120, 140, 170));
    QImage target = PageAlignedImage(window);
    // Touched once before the clock runs, as a backing store's pages are by the first paint.
    target.fill(Qt::black);
    constexpr int kCopies = 50;
    const CClock::time_point start = CClock::now();
    for (int i = 0; i < kCopies; ++i) {
        QPainter painter(&target);
        painter.drawImage(QPoint(0, 0), source, source.rect());
        benchmark::DoNotOptimize(target.constBits());
    }
    return Seconds(CClock::now() - start) / kCopies;
}

// The panel's frame with its 100 actors in a view of the window's size, painted once, so the
// pictures are keyed and the room composed; and the copy it is measured against.
struct CScaledPlan
{
    explicit CScaledPlan(const QSize& window) : window(window)
    {
        view.resize(window);
        model.m_planSize = QSize(800, 480);
        BuildRoom(model, model.m_planSize, QSize(1024, 768));
        view.render(&screen);
        copy = FullFrameCopySeconds(window);
    }

    // Reports one iteration's mean time against the copy.
    void Report(benchmark::State& state, CClock::duration elapsed) const
    {
        const double paint = Seconds(elapsed) / double(state.iterations());
        state.counters["copy_us"] = copy * 1e6;
        state.counters["x_copy"] = paint / copy;
    }

    QSize window;
    CHouseModel model;
    CProjectDocument document{model};
    CPlanView view{model, document};
    QImage screen = PageAlignedImage(window);
    double copy = 0;
};

// A paint of the whole window, as after an expose or a full update.
void BM_PaintScaled(benchmark::State& state)
{
    CScaledPlan plan(QSize(int(state.range(0)), int(state.range(1))));
    const CClock::time_point start = CClock::now();
    for (auto _ : state) {
        plan.view.render(&plan.screen);
        benchmark::DoNotOptimize(plan.screen.constBits());
    }
    plan.Report(state, CClock::now() - start);
}

// A switch in the middle of the plan is answered on and off in turn: the plan recomposes its
// place and paints that region, as the worker's report of the answer makes it do.
void BM_PaintAfterStateChange(benchmark::State& state)
{
    CScaledPlan plan(QSize(int(state.range(0)), int(state.range(1))));
    CActor& actor = *plan.model.CurrentRoom()->Actors()[54];
    actor.m_state = ActorState::Confirmed;
    qint64 pixels = 0;
    const CClock::time_point start = CClock::now();
    for (auto _ : state) {
        actor.m_confirmedValue = actor.m_confirmedValue == kSwitchOn ? kSwitchOff : kSwitchOn;
        const QRegion changed = plan.view.SyncPlanLayer();
        plan.view.render(&plan.screen, changed.boundingRect().topLeft(), changed);
        benchmark::DoNotOptimize(plan.screen.constBits());
        pixels = 0;
        for (const QRect& rect : changed)
            pixels += qint64(rect.width()) * rect.height();
    }
    plan.Report(state, CClock::now() - start);
    state.counters["region_px"] = double(pixels);
}

// The window's height changes by a few pixels between paints, as while its edge is dragged,
// so each paint scales the background, the pictures and the labels again and composes the
// whole room.
void BM_PaintAfterResize(benchmark::State& state)
{
    CScaledPlan plan(QSize(int(state.range(0)), int(state.range(1))));
    const QSize shorter = plan.window - QSize(0, 8);
    bool full = true;
    const CClock::time_point start = CClock::now();
    for (auto _ : state) {
        full = !full;
        plan.view.resize(full ? plan.window : shorter);
        plan.view.render(&plan.screen);
        benchmark::DoNotOptimize(plan.screen.constBits());
    }
    plan.Report(state, CClock::now() - start);
}

} // namespace

BENCHMARK(BM_PaintScaled)
    ->ArgNames({"w", "h"})
    ->Args({800, 480})
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_PaintAfterStateChange)
    ->ArgNames({"w", "h"})
    ->Args({800, 480})
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_PaintAfterResize)
    ->ArgNames({"w", "h"})
    ->Args({800, 480})
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_PaintRoom)
    ->ArgNames({"w", "h", "bgw", "bgh"})
    ->Args({240, 320, 1024, 768})
    ->Args({1920, 1080, 1024, 768})
    ->Args({1920, 1080, 320, 240})
    ->Args({1920, 1080, 4096, 3072})
    ->Unit(benchmark::kMicrosecond);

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
