// Hostile content inside project files that do parse: the loader takes the documented values
// and nothing it reads can write outside the model's fields or block on a picture path.
#include "tests/support/HostileFiles.h"

#include "model/HouseModel.h"
#include "project/PictureLoader.h"
#include "project/ProjectDocument.h"
#include "project/ProjectFile.h"

#include <QFile>

#include <tinyxml.h>

#include <gtest/gtest.h>

namespace {

class LoadedHostileProject : public ::testing::Test
{
protected:
    // Loads bytes into the model and returns its one actor, or null.
    std::shared_ptr<CActor> LoadOneActor(const QByteArray& bytes)
    {
        if (!m_document.LoadText(bytes))
            return nullptr;
        CHouseModel& model = m_model;
        if (model.RoomCount() != 1 || model.Room(0).Actors().size() != 1)
            return nullptr;
        return model.Room(0).Actors().front();
    }

    CHouseModel m_model;
    CProjectDocument m_document{m_model};
};

// Numbers beyond what their field holds: positions keep the signed 32-bit value, frame
// numbers their low 16 bits, and numbers no int can hold load without any undefined overflow
// (the sanitizer build would stop on one) and save as what was loaded.
TEST_F(LoadedHostileProject, HugeNumbersLoadAsTheirDocumentedValuesAndSaveAsLoaded)
{
    const auto actor = LoadOneActor(
        ProjectWithSwitch("<position x=\"2147483647\" y=\"-2147483648\" />"
                          "<q40actor ip=\"\" system=\"65537\" hc=\"-1\" hc2=\"99999999999999999999999\" "
                          "address=\"-99999999999999999999\" value=\"65536\" />"));
    ASSERT_TRUE(actor);
    EXPECT_EQ(actor->m_x, 2147483647);
    EXPECT_EQ(actor->m_y, -2147483647 - 1);
    EXPECT_EQ(actor->FrameField(kFrameSystem), 1);
    EXPECT_EQ(actor->FrameField(kFrameHouseCode), 65535);
    EXPECT_EQ(actor->FrameField(kFrameValue), 0);

    const auto frame = actor->m_frame;
    m_document.WriteAllActors();
    const QByteArray saved = m_document.Serialize();
    const auto reloaded = LoadOneActor(saved);
    ASSERT_TRUE(reloaded) << saved.constData();
    EXPECT_EQ(reloaded->m_frame, frame);
    EXPECT_EQ(reloaded->m_x, 2147483647);
}

// Picture ids name one of six slots; any other id must not write outside them, and of two
// elements with one id the later wins.
TEST_F(LoadedHostileProject, PictureIdsOutOfRangeAreIgnoredAndADuplicateIdKeepsTheLaterPath)
{
    const auto actor = LoadOneActor(ProjectWithSwitch("<picture id=\"6\" name=\"six\" />"
                                                      "<picture id=\"-1\" name=\"minus\" />"
                                                      "<picture id=\"3\" name=\"first\" />"
                                                      "<picture id=\"3\" name=\"second\" />"
                                                      "<picture id=\"99999999999\" name=\"huge\" />"));
    ASSERT_TRUE(actor);
    for (int slot = 0; slot < kPictureSlots; ++slot)
        EXPECT_EQ(actor->m_picturePath[slot], slot == 3 ? QStringLiteral("second") : QString()) << slot;
}

// A picture path naming something that is not a picture file must neither block nor stop the
// project from loading; the slot or background just stays without a picture.
TEST_F(LoadedHostileProject, PicturePathsToDirectoriesFifosAndDevicesLoadWithoutPictures)
{
    CScratchDir dir;
    const QByteArray fifo = QFile::encodeName(dir.MakeFifo("pipe.bmp"));
    const QByteArray folder = QFile::encodeName(dir.MakeDir("folder.bmp"));
    const QByteArray project = "<config><raum name=\"Flur\"><picture name=\"" + fifo +
                               "\" /><schalter name=\"Licht\">"
                               "<picture id=\"0\" name=\"" +
                               folder +
                               "\" /><picture id=\"1\" name=\"/dev/zero\" />"
                               "<picture id=\"2\" name=\"" +
                               fifo +
                               "\" /><picture id=\"3\" name=\"/dev/urandom\" /></schalter></raum></config>";

    std::shared_ptr<CActor> actor;
    QImage background;
    RunOrEndWithin(10, [&] {
        actor = LoadOneActor(project);
        background = LoadPictureFile(m_model.Room(0).m_backgroundPath).image;
    });
    ASSERT_TRUE(actor);
    for (const QImage& picture : actor->m_picture)
        EXPECT_TRUE(picture.isNull());
    EXPECT_TRUE(background.isNull());
    EXPECT_EQ(actor->m_picturePath[1], QStringLiteral("/dev/zero"));
}

// A declaration's values are read with their entities decoded. One holding a quote and a
// ">" ("a&quot;>x") was written back as it stood, so in the saved file the declaration ended
// early, the rest no longer made a document with a "config" element (or, inside an element,
// not a well-formed one), and the project that had loaded could not be opened again from its
// own saved file. Declarations may stand at the top and, for the library, inside elements.
TEST_F(LoadedHostileProject, DeclarationsWithQuotesAndBracketsSaveAsAFileThatLoadsAgain)
{
    const QByteArray declaration =
        "<?xml version=\"a&quot;>x\" encoding=\"&lt;raum name=&apos;b&apos;/&gt;\" "
        "standalone=\"&amp;\" ?>";
    const QByteArray project = declaration + "\n<config>" + declaration +
                               "<raum name=\"Flur\"><schalter name=\"Licht\">" + declaration +
                               "<position x=\"1\" y=\"2\" /></schalter></raum></config>";
    ASSERT_TRUE(LoadOneActor(project));

    const QByteArray saved = m_document.Serialize();
    std::unique_ptr<TiXmlDocument> reloaded;
    ASSERT_TRUE(ParseProjectText(saved, reloaded)) << saved.constData();
    TiXmlElement* config = ConfigElement(*reloaded);
    const TiXmlNode* places[] = {reloaded.get(), config,
                                 config->FirstChildElement("raum")->FirstChildElement("schalter")};
    for (const TiXmlNode* place : places) {
        const TiXmlDeclaration* read = place->FirstChild()->ToDeclaration();
        ASSERT_TRUE(read) << saved.constData();
        EXPECT_STREQ(read->Version(), "a\">x");
        EXPECT_STREQ(read->Encoding(), "<raum name='b'/>");
        EXPECT_STREQ(read->Standalone(), "&");
    }
    ASSERT_TRUE(m_document.LoadText(saved));
    ASSERT_EQ(m_model.RoomCount(), 1);
    ASSERT_EQ(m_model.Room(0).Actors().size(), 1u);
    EXPECT_EQ(m_model.Room(0).Actors().front()->m_y, 2);
}

} // namespace
