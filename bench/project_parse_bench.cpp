// Parsing the worst texts a load accepts, each as close to the limits as it gets: the parser's
// time grows with the file, with the square of the attributes on one element, and its memory
// with the nodes it builds. Each shape is one text of nearly the largest file size.
#include "project/ProjectFile.h"

#include <QByteArray>

#include <tinyxml.h>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>

namespace {

// Room left for the closing tag when a text is filled up to the size limit.
constexpr qint64 kFullFile = kMaxProjectFileSize - 1024;

// Elements of the widest kind, one after another, until either the file or the nodes are
// used up; every attribute compares its name with all earlier ones. They are elements the
// program keeps without reading, as rooms they would be more than a project may hold.
QByteArray WidestElements()
{
    QByteArray element = "<notiz";
    for (int i = 0; i < kMaxElementAttributes; ++i)
        element += " a" + QByteArray::number(i) + "=\"\"";
    element += " />";
    const qint64 count =
        std::min(kFullFile / element.size(), (kMaxProjectNodes - 1) / (kMaxElementAttributes + 1));
    return "<config>" + element.repeated(qsizetype(count)) + "</config>";
}

// Chains of elements as deep as a load allows, filling the file.
QByteArray DeepestNesting()
{
    const int levels = kMaxProjectNesting - 1;
    const QByteArray chain = QByteArray("<a>").repeated(levels) + QByteArray("</a>").repeated(levels);
    const qint64 count = std::min(kFullFile / chain.size(), (kMaxProjectNodes - 1) / levels);
    return "<config>" + chain.repeated(qsizetype(count)) + "</config>";
}

// The most nodes in one file: empty elements without attributes.
QByteArray MostNodes()
{
    return "<config>" + QByteArray("<a/>").repeated(qsizetype(kMaxProjectNodes - 1)) + "</config>";
}

// A project as the designer writes it, as large as the file may be: 20 rooms of actors whose
// names and six picture paths are 200 characters each.
QByteArray LargestProject()
{
    const QByteArray text(200, 't');
    const QByteArray path = "/" + QByteArray(195, 'p') + ".bmp";
    QByteArray actor = "        <schalter name=\"" + text +
                       "\">\n            <position x=\"100\" y=\"200\" />\n"
                       "            <q40actor ip=\"192.168.100.200\" system=\"2\" hc=\"11\" hc2=\"11\" "
                       "address=\"1\" value=\"0\" />\n";
    for (int slot = 0; slot < 6; ++slot)
        actor += "            <picture id=\"" + QByteArray::number(slot) + "\" name=\"" + path + "\" />\n";
    actor += "        </schalter>\n";
    const QByteArray room = "    <raum name=\"" + text + "\">\n        <picture name=\"" + path + "\" />\n";
    const qint64 perRoom = (kFullFile / 20 - room.size()) / actor.size();
    QByteArray project = "<?xml version=\"0.1\" standalone=\"no\" ?>\n<config>\n";
    for (int r = 0; r < 20; ++r)
        project += room + actor.repeated(qsizetype(perRoom)) + "    </raum>\n";
    return project + "</config>\n";
}

// Heap bytes in use, to tell what the parsed document holds.
qint64 HeapInUse()
{
    return qint64(mallinfo2().uordblks);
}

void Parse(benchmark::State& state, const QByteArray& text)
{
    std::unique_ptr<TiXmlDocument> document;
    qint64 held = 0;
    for (auto _ : state) {
        // Freeing the previous document is no part of a load.
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
        const qint64 before = HeapInUse();
        if (!ParseProjectText(text, document)) {
            state.SkipWithError("the text was refused");
            return;
        }
        held = HeapInUse() - before;
    }
    state.counters["file_MiB"] = double(text.size()) / (1024 * 1024);
    state.counters["document_MiB"] = double(held) / (1024 * 1024);
}

void BM_ParseWidestElements(benchmark::State& state)
{
    static const QByteArray text = WidestElements();
    Parse(state, text);
}

void BM_ParseDeepestNesting(benchmark::State& state)
{
    static const QByteArray text = DeepestNesting();
    Parse(state, text);
}

void BM_ParseMostNodes(benchmark::State& state)
{
    static const QByteArray text = MostNodes();
    Parse(state, text);
}

void BM_ParseLargestProject(benchmark::State& state)
{
    static const QByteArray text = LargestProject();
    state.counters["actors"] = double(text.count("<schalter"));
    Parse(state, text);
}

// The parser runs on a thread of its own: the CPU time counts every thread of the process.
BENCHMARK(BM_ParseWidestElements)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_ParseDeepestNesting)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_ParseMostNodes)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_ParseLargestProject)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace

BENCHMARK_MAIN();
