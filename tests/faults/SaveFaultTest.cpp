// Saving must never cost the user the file they had: a save that cannot finish reports it and
// leaves the previous file byte for byte, and a save killed halfway leaves the old or the new
// file, never a mix.
#include "tests/support/HostileFiles.h"
#include "tests/support/MountedFolder.h"

#include "project/ProjectFile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kTmpfsKiB = 256;

// A project of rooms named room0, room1, ... with the first room's name padded to make the
// document roughly the given size: either by many small elements or by one large value.
std::unique_ptr<TiXmlDocument> ProjectOfSize(qint64 bytes, bool oneLargeValue)
{
    QByteArray text = "<?xml version=\"0.1\" standalone=\"no\" ?>\n<config>\n";
    if (oneLargeValue) {
        text += "<raum name=\"" + QByteArray(std::max<qint64>(1, bytes - 80), 'x') + "\" />\n";
    } else {
        // Elements the program does not know, which a save keeps: rooms are too few for this.
        for (int note = 0; text.size() < bytes; ++note)
            text += "<notiz name=\"note" + QByteArray::number(note) + "\" />\n";
    }
    text += "</config>\n";
    std::unique_ptr<TiXmlDocument> document;
    if (!ParseProjectText(text, document))
        return nullptr;
    return document;
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(cannot be read)");
}

QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

class SaveFault : public ::testing::Test
{
protected:
    CScratchDir m_scratch;
};

struct CFullDiskCase
{
    const char* name;
    // Bytes left free before the save, and the size of the document to save.
    qint64 freeBytes;
    qint64 documentBytes;
    bool oneLargeValue;
};

void PrintTo(const CFullDiskCase& row, std::ostream* out)
{
    *out << row.name;
}

const CFullDiskCase kFullDiskCases[] = {
    {"OneLargeValueFarBeyondTheSpace", 16 * 1024, 200 * 1024, true},
    {"ManySmallElementsFarBeyondTheSpace", 16 * 1024, 200 * 1024, false},
    {"ManySmallElementsJustBeyondTheSpace", 64 * 1024, 64 * 1024 + 200, false},
    {"NoSpaceLeftAtAll", 0, 2 * 1024, false},
};

class FullDisk : public SaveFault, public ::testing::WithParamInterface<CFullDiskCase>
{
};

TEST_P(FullDisk, SavingReportsFailureAndLeavesThePreviousFileByteForByte)
{
    CMountedFolder disk = CMountedFolder::SmallTmpfs(m_scratch.Path("disk"), kTmpfsKiB);
    if (!disk.Mounted())
        GTEST_SKIP() << "full-disk test skipped: " << disk.Reason().toStdString();

    const QString path = disk.Path() + QStringLiteral("/haus.qvx");
    const auto previous = ProjectOfSize(1500, false);
    ASSERT_TRUE(previous && SaveProject(*previous, path));
    const QByteArray previousBytes = ReadAll(path);

    const auto document = ProjectOfSize(GetParam().documentBytes, GetParam().oneLargeValue);
    ASSERT_TRUE(document);
    const QByteArray documentBytes = SerializeDocument(*document);
    const QString filler = FillFileSystem(disk.Path(), GetParam().freeBytes);
    ASSERT_FALSE(filler.isEmpty());
    ASSERT_LT(FreeBytes(disk.Path()), documentBytes.size());

    EXPECT_FALSE(SaveProject(*document, path));
    EXPECT_EQ(ReadAll(path), previousBytes);
    // Nothing half-written stays behind to fill the disk further.
    EXPECT_EQ(Entries(disk.Path()), QStringList({QStringLiteral("filler"), QStringLiteral("haus.qvx")}));

    // Once there is room again, the same document saves.
    QFile::remove(filler);
    EXPECT_TRUE(SaveProject(*document, path));
    EXPECT_EQ(ReadAll(path), documentBytes);
}

INSTANTIATE_TEST_SUITE_P(NoDataLost, FullDisk, ::testing::ValuesIn(kFullDiskCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Root writes through permission bits, so the folder is made read-only by a read-only bind
// mount, which stops root too.
TEST_F(SaveFault, SavingIntoAReadOnlyFolderFailsAndLeavesThePreviousFile)
{
    const QString source = m_scratch.MakeDir("source");
    const auto previous = ProjectOfSize(800, false);
    ASSERT_TRUE(previous && SaveProject(*previous, source + QStringLiteral("/haus.qvx")));
    const QByteArray previousBytes = ReadAll(source + QStringLiteral("/haus.qvx"));

    CMountedFolder view = CMountedFolder::ReadOnlyView(source, m_scratch.Path("readonly"));
    if (!view.Mounted())
        GTEST_SKIP() << "read-only folder test skipped: " << view.Reason().toStdString();

    const auto document = ProjectOfSize(3000, false);
    ASSERT_TRUE(document);
    EXPECT_FALSE(SaveProject(*document, view.Path() + QStringLiteral("/haus.qvx")));
    EXPECT_FALSE(SaveProject(*document, view.Path() + QStringLiteral("/neu.qvx")));
    EXPECT_EQ(ReadAll(source + QStringLiteral("/haus.qvx")), previousBytes);
    EXPECT_EQ(Entries(source), QStringList({QStringLiteral("haus.qvx")}));
}

TEST_F(SaveFault, SavingIntoAFolderThatDoesNotExistFails)
{
    const auto document = ProjectOfSize(300, false);
    ASSERT_TRUE(document);
    EXPECT_FALSE(SaveProject(*document, m_scratch.Path("missing/haus.qvx")));
    EXPECT_FALSE(SaveProject(*document, m_scratch.MakeDir("folder.qvx")));
    EXPECT_TRUE(QFileInfo(m_scratch.Path("folder.qvx")).isDir());
}

// A child process saves two different projects over one file in a loop and is killed at a
// random moment, again and again; every time the file must be one of the two, whole.
TEST_F(SaveFault, KillingTheProgramDuringASaveLeavesTheOldOrTheNewFile)
{
    constexpr int kKills = 40;
    const QString path = m_scratch.Path("haus.qvx");
    const auto small = ProjectOfSize(2 * 1024, false);
    const auto large = ProjectOfSize(400 * 1024, false);
    ASSERT_TRUE(small && large);
    const QByteArray smallBytes = SerializeDocument(*small);
    const QByteArray largeBytes = SerializeDocument(*large);
    ASSERT_TRUE(SaveProject(*small, path));

    QRandomGenerator random(7);
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;) {
                SaveProject(*large, path);
                SaveProject(*small, path);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random.bounded(500, 20000)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);

        const QByteArray now = ReadAll(path);
        ASSERT_TRUE(now == smallBytes || now == largeBytes)
            << "after kill " << kill << " the file holds " << now.size() << " bytes of neither project";
    }
    // Whatever a killed save left beside the file, the next save still works.
    EXPECT_TRUE(SaveProject(*large, path));
    EXPECT_EQ(ReadAll(path), largeBytes);
}

// A compact text whose elements stand deep saves far larger, four spaces a level on every
// line; one past the size limit would be refused by the next load. Documents built in memory
// may pass the other limits as well. None of them may replace the file.
std::unique_ptr<TiXmlDocument> DocumentBeyondALimit(ProjectRefusal limit)
{
    if (limit == ProjectRefusal::TooLarge) {
        const int levels = kMaxProjectNesting - 2;
        const QByteArray text = "<config>" + QByteArray("<a>").repeated(levels) +
                                QByteArray("<b/>").repeated(140000) + QByteArray("</a>").repeated(levels) +
                                "</config>";
        std::unique_ptr<TiXmlDocument> document;
        if (!ParseProjectText(text, document))
            return nullptr;
        return document;
    }
    auto document = std::make_unique<TiXmlDocument>();
    TiXmlNode* node = document->LinkEndChild(new TiXmlElement("config"));
    if (limit == ProjectRefusal::TooDeep) {
        for (int i = 0; i < kMaxProjectNesting; ++i)
            node = node->LinkEndChild(new TiXmlElement("a"));
    } else {
        auto* room = new TiXmlElement("raum");
        for (int i = 0; i <= kMaxElementAttributes; ++i)
            room->SetAttribute("a" + std::to_string(i), i);
        node->LinkEndChild(room);
    }
    return document;
}

TEST_F(SaveFault, ASaveThatWouldNotLoadAgainFailsAndLeavesThePreviousFile)
{
    const QString folder = m_scratch.MakeDir("project");
    const QString path = folder + QStringLiteral("/haus.qvx");
    const auto previous = ProjectOfSize(1500, false);
    ASSERT_TRUE(previous && SaveProject(*previous, path));
    const QByteArray previousBytes = ReadAll(path);

    for (const ProjectRefusal limit :
         {ProjectRefusal::TooLarge, ProjectRefusal::TooDeep, ProjectRefusal::TooManyAttributes}) {
        const auto document = DocumentBeyondALimit(limit);
        ASSERT_TRUE(document) << int(limit);
        EXPECT_FALSE(SaveProject(*document, path)) << int(limit);
        EXPECT_EQ(ReadAll(path), previousBytes) << int(limit);
        EXPECT_EQ(Entries(folder), QStringList({QStringLiteral("haus.qvx")})) << int(limit);
    }
}

} // namespace
