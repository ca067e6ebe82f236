// Loading and saving a large project: 20 rooms of 30 actors, each actor with six 32 x 32
// pictures shared among all actors, and a 1024 x 768 background per room. A load ends with
// what the first paint needs: the actors' pictures and the shown room's background. The
// baseline decodes every picture afresh from its file, every room's background included. A
// cold load finds every picture file touched since the last one, as after the user's first
// start or a change of the pictures, so the decode cache must read them all again.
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

void LoadProject(benchmark::State& state, bool cached, bool cold = false)
{
    CProjectFixture& fixture = Fixture();
    SetDecodeCacheEnabled(cached);
    CHouseModel model;
    CProjectDocument document(model);
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            fixture.TouchPictures();
            state.ResumeTiming();
        }
        if (!document.Load(fixture.m_projectPath)) {
            state.SkipWithError("the project did not load");
            break;
        }
        // Decoding every picture afresh takes every room's background too, as every load did
        // before a room's background waited for its first show.
        if (!cached) {
            for (const std::shared_ptr<CRoom>& room : model.Rooms())
                benchmark::DoNotOptimize(room->Background().width());
        }
        benchmark::DoNotOptimize(model.RoomCount());
    }
    SetDecodeCacheEnabled(true);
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
    LoadProject(state, true);
}

void BM_LoadProjectCold(benchmark::State& state)
{
    LoadProject(state, true, true);
}

void BM_LoadProjectDecodingEveryPicture(benchmark::State& state)
{
    LoadProject(state, false);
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
