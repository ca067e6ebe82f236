/*
 * Checks how the plan size moves between the planbreite and planhoehe attributes of the config
 * element and m_planSize in the model. Project texts built by one helper are loaded through the
 * fixture, and the result is read from the model or from the serialized text. The two attributes
 * count only as a valid pair, and the default size is stored by leaving both out.
 */
#include "tests/project/ProjectTestSupport.h"

#include "project/PlanFrame.h"

namespace {

using PlanFrame = ProjectTest;

// The attributes are pasted straight after "<config", so a non-empty string must begin with a
// space. Line breaks and indentation are those Serialize writes, which lets tests compare its
// output with this text directly.
QByteArray ConfigWith(const char* attributes)
{
    return QByteArray("<?xml version=\"0.1\" standalone=\"no\" ?>\n<config") + attributes +
           ">\n    <raum name=\"Flur\" />\n</config>\n";
}

struct CFrameCase
{
    const char* name;
    const char* attributes;
    QSize frame;
};

class PlanFrameRead : public PlanFrame, public ::testing::WithParamInterface<CFrameCase>
{
};

TEST_P(PlanFrameRead, TheConfigElementGivesTheFrame)
{
    LoadText(ConfigWith(GetParam().attributes));
    EXPECT_EQ(Model().m_planSize, GetParam().frame);
}

// One bad or absent side discards the pair: 800 by -480 gives kDefaultPlanSize, not a width of 800
// with some other height.
const CFrameCase kFrameCases[] = {
    {"None", "", kDefaultPlanSize},
    {"Panel", " planbreite=\"800\" planhoehe=\"480\"", QSize(800, 480)},
    {"OnlyWidth", " planbreite=\"800\"", kDefaultPlanSize},
    {"Zero", " planbreite=\"0\" planhoehe=\"480\"", kDefaultPlanSize},
    {"Negative", " planbreite=\"800\" planhoehe=\"-480\"", kDefaultPlanSize},
    {"Huge", " planbreite=\"99999\" planhoehe=\"480\"", kDefaultPlanSize},
    {"Text", " planbreite=\"breit\" planhoehe=\"480\"", kDefaultPlanSize},
    {"Largest", " planbreite=\"16384\" planhoehe=\"1\"", QSize(16384, 1)},
};

// The case name becomes part of the test name, so it must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Cases, PlanFrameRead, ::testing::ValuesIn(kFrameCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlanFrame, AFileWithoutAFrameSavesByteForByte)
{
    const QByteArray original = ConfigWith("");
    LoadText(original);
    EXPECT_EQ(Saved(), original);
}

TEST_F(PlanFrame, AFrameRoundTripsThroughSaveAndLoad)
{
    LoadText(ConfigWith(""));
    ASSERT_TRUE(m_document.SetPlanSize(QSize(1280, 800)));
    const QByteArray saved = Saved();
    EXPECT_EQ(saved, ConfigWith(" planbreite=\"1280\" planhoehe=\"800\""));

    // A second model starts without the frame, so 1280 by 800 can reach it only through the saved
    // text.
    CHouseModel other;
    CProjectDocument reloaded(other);
    ASSERT_TRUE(reloaded.LoadText(saved));
    EXPECT_EQ(other.m_planSize, QSize(1280, 800));
    EXPECT_EQ(reloaded.Serialize(), saved);
}

TEST_F(PlanFrame, TheDefaultFrameIsWrittenAsNoFrame)
{
    LoadText(ConfigWith(" planbreite=\"800\" planhoehe=\"480\""));
    ASSERT_TRUE(m_document.SetPlanSize(kDefaultPlanSize));
    EXPECT_EQ(Saved(), ConfigWith(""));
    EXPECT_EQ(Model().m_planSize, kDefaultPlanSize);
}

TEST_F(PlanFrame, AnImpossibleFrameChangesNothing)
{
    LoadText(ConfigWith(" planbreite=\"800\" planhoehe=\"480\""));
    // One call has a side that is too small, the other a side one past the limit. Both must leave
    // the model and the attributes alone.
    EXPECT_FALSE(m_document.SetPlanSize(QSize(0, 480)));
    EXPECT_FALSE(m_document.SetPlanSize(QSize(800, kMaxPlanSide + 1)));
    EXPECT_EQ(Model().m_planSize, QSize(800, 480));
    EXPECT_EQ(Saved(), ConfigWith(" planbreite=\"800\" planhoehe=\"480\""));
}

TEST_F(PlanFrame, LoadingAnotherProjectForgetsTheFrame)
{
    LoadText(ConfigWith(" planbreite=\"800\" planhoehe=\"480\""));
    m_document.LoadDefault();
    EXPECT_EQ(Model().m_planSize, kDefaultPlanSize);
}

} // namespace
