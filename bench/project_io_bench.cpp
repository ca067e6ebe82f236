// Loading and saving a large project: 20 rooms of 30 actors, each actor with six 32 x 32
// pictures shared among all actors, and a 1024 x 768 background per room. A load ends with
// what the first paint needs: the actors' pictures and the shown room's background. The
// baseline decodes every picture afresh from its file, every room's background included. A
// cold load starts from the empty project and finds every picture file touched since the last
// one, as on the user's first start or after a change of the pictures, so the decode cache
// must read them all again.
#include "model/HouseModel.h"
#include "project/PictureLoader.h"
#include "project/ProjectDocument.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr int kRooms = 20;
constexpr int kActorsPerRoom = 30;
constexpr int kIconSide = 32;
constexpr int kBackgroundWidth = 1024;
constexpr int kBackgroundHeight = 768;

class CProjectFixture
{
public:
    CProjectFixture()
    {
        for (int i = 0; i < kPictureSlots; ++i) {
            QImage icon(kIconSide, kIconSide, QImage::Format_RGB32);
            icon.fill(QColor::fromHsv(i * 50, 200, 230));
            QPainter(&icon).drawEllipse(4, 4, 24, 24);
            m_icons[i] = m_folder.filePath(QStringLiteral("icon%1.bmp").arg(i));
            icon.save(m_icons[i], "BMP");
        }
        QString text = QStringLiteral("<?xml version=\"0.1\" standalone=\"no\" ?>\n<config>\n");
        for (int room = 0; room < kRooms; ++room) {
            QImage background(kBackgroundWidth, kBackgroundHeight, QImage::Format_RGB32);
            background.fill(QColor::fromHsv(room * 17, 60, 240));
            QPainter(&background).drawRect(20, 20, 900, 700);
            const QString backgroundPath = m_folder.filePath(QStringLiteral("plan%1.bmp").arg(room));
            background.save(backgroundPath, "BMP");
            m_backgrounds.push_back(backgroundPath);
            text += QStringLiteral("    <raum name=\"Raum %1\">\n        <picture name=\"%2\" />\n")
                        .arg(room)
                        .arg(backgroundPath);
            for (int actor = 0; actor < kActorsPerRoom; ++actor) {
                const QString kind = actor % 3 ? QStringLiteral("schalter") : QStringLiteral("dimmer");
                text +=
                    QStringLiteral("        <%1 name=\"Licht %2\">\n"
                                   "            <position x=\"%3\" y=\"%4\" />\n"
                                   "            <q40actor ip=\"127.0.0.1\" system=\"2\" hc=\"%5\" hc2=\"1\" "
                                   "address=\"%2\" value=\"0\" />\n")
                        .arg(kind)
                        .arg(actor)
                        .arg(actor * 33 % 990)
                        .arg(actor * 25 % 740)
                        .arg(room);
                for (int slot = 0; slot < kPictureSlots; ++slot)
                    text += QStringLiteral("            <picture id=\"%1\" name=\"%2\" />\n")
                                .arg(slot)
                                .arg(m_icons[slot]);
                text += QStringLiteral("        </%1>\n").arg(kind);
            }
            text += QStringLiteral("    </raum>\n");
        }
        text += QStringLiteral("</config>\n");
        m_projectPath = m_folder.filePath(QStringLiteral("house.qvx"));
        QFile file(m_projectPath);
        file.open(QIODevice::WriteOnly);
        file.write(text.toLatin1());
        m_savePath = m_folder.filePath(QStringLiteral("saved.qvx"));
    }

    // Gives every picture file a new modification time, as a rewrite would.
    void TouchPictures() const
    {
        for (const QString& path : m_icons)
            utimensat(AT_FDCWD, QFile::encodeName(path).constData(), nullptr, 0);
        for (const QString& path : m_backgrounds)
            utimensat(AT_FDCWD, QFile::encodeName(path).constData(), nullptr, 0);
    }

    QTemporaryDir m_folder;
    QString m_icons[kPictureSlots];
    std::vector<QString> m_backgrounds;
    QString m_projectPath;
    QString m_savePath;
};

CProjectFixture& Fixture()
{
    static CProjectFixture* fixture = new CProjectFixture;
    return *fixture;
}

enum class LoadKind
{
    Warm,                // the decode cache holds every picture of the project
    Cold,                // every picture file touched since the last load
    EveryPictureDecoded, // the decode cache off: the baseline
};

// Outside the timed part. A cold load and the baseline start where the first load of a run
// does: from the built-in empty project, with nothing decoded, so the previous load's document
// and pictures are let go first.
void PrepareLoad(const CProjectFixture& fixture, CProjectDocument& document, LoadKind kind)
{
    if (kind == LoadKind::Warm)
        return;
    document.LoadDefault();
    if (kind == LoadKind::Cold)
        fixture.TouchPictures();
}

// One load as timed; false when the project did not load.
bool RunLoad(const CProjectFixture& fixture, const CHouseModel& model, CProjectDocument& document,
             LoadKind kind)
{
    const bool baseline = kind == LoadKind::EveryPictureDecoded;
    SetDecodeCacheEnabled(!baseline);
    const bool loaded = document.Load(fixture.m_projectPath);
    // The first paint decodes the shown room's background (the plan does, for its size);
    // decoding every picture afresh takes every room's background, as every load did before a
    // room's background waited for its first show.
    if (loaded) {
        for (const std::shared_ptr<CRoom>& room : model.Rooms()) {
            benchmark::DoNotOptimize(LoadPictureFile(room->m_backgroundPath).image.width());
            if (!baseline)
                break;
        }
    }
    SetDecodeCacheEnabled(true);
    benchmark::DoNotOptimize(model.RoomCount());
    return loaded;
}

void LoadProject(benchmark::State& state, LoadKind kind)
{
    CProjectFixture& fixture = Fixture();
    CHouseModel model;
    CProjectDocument document(model);
    for (auto _ : state) {
        state.PauseTiming();
        PrepareLoad(fixture, document, kind);
        state.ResumeTiming();
        if (!RunLoad(fixture, model, document, kind)) {
            state.SkipWithError("the project did not load");
            break;
        }
    }
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void SaveProjectRun(benchmark::State& state, bool cached)
{
    CProjectFixture& fixture = Fixture();
    SetDecodeCacheEnabled(true);
    CHouseModel model;
    CProjectDocument document(model);
    document.Load(fixture.m_projectPath);
    SetDecodeCacheEnabled(cached);
    for (auto _ : state) {
        // Every actor is written again before the document goes to the file, as a save does.
        if (!document.Save(fixture.m_savePath)) {
            state.SkipWithError("the project was not saved");
            break;
        }
    }
    SetDecodeCacheEnabled(true);
}

void BM_LoadProject(benchmark::State& state)
{
    LoadProject(state, LoadKind::Warm);
}

void BM_LoadProjectCold(benchmark::State& state)
{
    LoadProject(state, LoadKind::Cold);
}

void BM_LoadProjectDecodingEveryPicture(benchmark::State& state)
{
    LoadProject(state, LoadKind::EveryPictureDecoded);
}

// The cold load and its baseline in turns, so both meet the same load of a shared machine;
// the medians of the rounds and their ratio are reported.
void BM_ColdLoadAgainstDecodingEveryPicture(benchmark::State& state)
{
    constexpr int kRounds = 9;
    using Clock = std::chrono::steady_clock;
    CProjectFixture& fixture = Fixture();
    CHouseModel model;
    CProjectDocument document(model);
    std::vector<double> cold, everyPicture;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            for (const LoadKind kind : {LoadKind::Cold, LoadKind::EveryPictureDecoded}) {
                PrepareLoad(fixture, document, kind);
                const Clock::time_point start = Clock::now();
                if (!RunLoad(fixture, model, document, kind))
                    return state.SkipWithError("the project did not load");
                const double milliseconds =
                    std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                (kind == LoadKind::Cold ? cold : everyPicture).push_back(milliseconds);
            }
        }
        state.SetIterationTime(Median(cold) / 1000);
    }
    state.counters["cold_ms"] = Median(cold);
    state.counters["every_picture_ms"] = Median(everyPicture);
    state.counters["x_faster"] = Median(everyPicture) / Median(cold);
}

void BM_SaveProject(benchmark::State& state)
{
    SaveProjectRun(state, true);
}

void BM_SaveProjectDecodingEveryPicture(benchmark::State& state)
{
    SaveProjectRun(state, false);
}

BENCHMARK(BM_LoadProject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadProjectCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadProjectDecodingEveryPicture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdLoadAgainstDecodingEveryPicture)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveProjectDecodingEveryPicture)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
