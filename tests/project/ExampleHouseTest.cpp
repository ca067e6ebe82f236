// The example house that the demo opens: it must load completely through the real loader,
// show every picture it names, and survive an unchanged save byte for byte.

#include "model/HouseModel.h"
#include "platform/TextConversion.h"
#include "project/PictureLoader.h"
#include "project/ProjectDocument.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The plan pictures are drawn for the default client area; actors must lie inside it, clear of
// the 16 x 16 room-menu marker in the top-right corner, with room for a dimmer's controls
// (20 pixels to the left, 15 above and below).
constexpr int kPlanWidth = 240;
constexpr int kPlanHeight = 320;
constexpr int kPicture = 32;
constexpr int kMarker = 16;
constexpr int kControlWidth = 20;
constexpr int kSliderOverhang = 15;

QString ExamplesDir()
{
    return QDir::cleanPath(TestDataPath("../../examples"));
}

// The template with its placeholder replaced by the examples folder, as the demo start does.
QByteArray FilledTemplate()
{
    QFile file(ExamplesDir() + "/Beispielhaus.qvx.in");
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray text = file.readAll();
    return text.replace("@EXAMPLES_DIR@", ToNarrow(ExamplesDir()));
}

// One word for sh -c, whatever characters it holds.
QString QuotedForShell(QString text)
{
    return '\'' + text.replace('\'', QStringLiteral("'\\''")) + '\'';
}

std::string ReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

int FrameNumber(const CActor& actor, int offset)
{
    return actor.m_frame[offset] | (actor.m_frame[offset + 1] << 8);
}

class ExampleHouse : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_text = FilledTemplate();
        ASSERT_FALSE(m_text.isEmpty());
        ASSERT_TRUE(m_document.LoadText(m_text));
    }

    QByteArray m_text;
    CHouseModel m_model;
    CProjectDocument m_document{m_model};
};

TEST_F(ExampleHouse, LoadsFourRoomsWithTheirPlansAndEveryStatePicture)
{
    CHouseModel& model = m_model;
    ASSERT_EQ(model.RoomCount(), 4);
    const QStringList names = {"Wohnzimmer", QString::fromUtf8("Küche"), "Schlafzimmer", "Flur"};
    for (int r = 0; r < model.RoomCount(); ++r) {
        CRoom& room = model.Room(r);
        SCOPED_TRACE(room.m_name.toStdString());
        EXPECT_EQ(room.m_name.toStdString(), names[r].toStdString());
        const QImage background = LoadPictureFile(room.m_backgroundPath).image;
        ASSERT_FALSE(background.isNull()) << room.m_backgroundPath.toStdString();
        EXPECT_EQ(background.size(), QSize(kPlanWidth, kPlanHeight));
        ASSERT_FALSE(room.Actors().empty());
        for (const auto& actor : room.Actors()) {
            SCOPED_TRACE(actor->m_name.toStdString());
            EXPECT_FALSE(actor->m_name.isEmpty());
            // An address no machine has: frames to it can never come back to the program.
            EXPECT_EQ(actor->m_ip.toStdString(), "198.51.100.40");
            for (int slot = 0; slot < kPictureSlots; ++slot) {
                const QImage& picture = actor->m_picture[slot];
                ASSERT_FALSE(picture.isNull()) << actor->m_picturePath[slot].toStdString();
                EXPECT_EQ(picture.size(), QSize(kPicture, kPicture));
            }
        }
    }
}

TEST_F(ExampleHouse, PlacesEveryActorInsideThePlanAndClearOfTheRoomMenu)
{
    CHouseModel& model = m_model;
    for (int r = 0; r < model.RoomCount(); ++r) {
        for (const auto& actor : model.Room(r).Actors()) {
            SCOPED_TRACE(actor->m_name.toStdString());
            const QRect picture(actor->m_x, actor->m_y, kPicture, kPicture);
            EXPECT_TRUE(QRect(0, 0, kPlanWidth, kPlanHeight).contains(picture));
            EXPECT_FALSE(picture.intersects(QRect(kPlanWidth - kMarker, 0, kMarker, kMarker)));
            if (actor->m_kind == ActorKind::Dimmer) {
                EXPECT_GE(actor->m_x, kControlWidth);
                EXPECT_GE(actor->m_y, kSliderOverhang);
                EXPECT_LE(actor->m_y + kPicture + kSliderOverhang, kPlanHeight);
            }
        }
    }
}

// The demo shows both kinds of dimmer controls and switches of several radio systems.
TEST_F(ExampleHouse, MixesRadioSystemsAndBothKindsOfDimmerControls)
{
    CHouseModel& model = m_model;
    QSet<int> systems;
    int sliders = 0, buttons = 0, switches = 0;
    for (int r = 0; r < model.RoomCount(); ++r) {
        for (const auto& actor : model.Room(r).Actors()) {
            const int system = FrameNumber(*actor, kFrameSystem);
            systems.insert(system);
            if (actor->m_kind == ActorKind::Switch) {
                ++switches;
            } else {
                EXPECT_EQ(actor->m_useButtons, system == kSliderSystem ? 0 : 1);
                ++(actor->m_useButtons ? buttons : sliders);
            }
        }
    }
    EXPECT_GE(systems.size(), 4);
    EXPECT_GT(switches, 0);
    EXPECT_GT(sliders, 0);
    EXPECT_GT(buttons, 0);
}

TEST_F(ExampleHouse, IsWrittenInTheSavedLayoutSoAnUnchangedSaveKeepsEveryByte)
{
    m_document.WriteAllActors();
    EXPECT_EQ(m_document.Serialize(), m_text);
}

// The demo writes the example with the checkout's path in it. A path with an umlaut must arrive
// as its one Latin-1 byte, and one with "&" escaped, or the pictures are not found.
TEST(ExampleProjectScript, WritesAFolderWithUmlautAndAmpersandSoItsPicturesLoad)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString folder = scratch.filePath(QString::fromUtf8("Grüße & Co"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::link(ExamplesDir() + "/pictures", folder + "/pictures"));
    const QString project = scratch.filePath("Beispielhaus.qvx");

    // Through the shell, not QProcess: Qt's child-process handling, which the thread sanitizer
    // cannot see into, made it report races in the tests that ran after this one.
    const QString errors = scratch.filePath("errors.txt");
    const QString command = QuotedForShell(ExamplesDir() + "/write-project.sh") + ' ' +
                            QuotedForShell(folder) + ' ' + QuotedForShell(project) + " 2>" +
                            QuotedForShell(errors);
    ASSERT_EQ(std::system(command.toUtf8().constData()), 0) << ReadText(errors);

    CHouseModel model;
    CProjectDocument document(model);
    ASSERT_TRUE(document.Load(project));
    ASSERT_GT(model.RoomCount(), 0);
    EXPECT_EQ(model.Room(0).m_backgroundPath.toStdString(),
              (folder + "/pictures/wohnzimmer.bmp").toStdString());
    EXPECT_FALSE(LoadPictureFile(model.Room(0).m_backgroundPath).image.isNull());
}

} // namespace
