#include "tests/view/ViewTestSupport.h"

#include "view/PictureCache.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

const QColor kBackground(40, 70, 110);
constexpr QPoint kActor(100, 150);

// The background has to be ruled out by colour: its lightness is (110 + 40) / 2 = 75, which would
// pass as dark. Antialiased edge pixels count when they are dark enough, equally in both images
// compared.
bool IsInk(const QColor& colour)
{
    return colour.lightness() < 128 && colour != kBackground;
}

// The columns of the label's opaque box on its first row, and the ink inside it.
struct CDrawnLabel
{
    int left = -1;
    int right = -1;
    int ink = 0;
};

// The default row is 150 + 32 = 182, the first one under a picture 32 pixels high. Columns come
// from that row alone, while ink is counted from there to the bottom over the full width, so
// nothing else dark may be drawn below the actor. Without a label, left and right stay at -1.
CDrawnLabel DrawnLabel(const QImage& image, int top = kActor.y() + 32)
{
    CDrawnLabel label;
    for (int x = 0; x < image.width(); ++x) {
        if (image.pixelColor(x, top) == kBackground)
            continue;
        if (label.left < 0)
            label.left = x;
        label.right = x;
    }
    for (int y = top; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            label.ink += IsInk(image.pixelColor(x, y)) ? 1 : 0;
    }
    return label;
}

// The ink of the text drawn on its own, with room to spare on every side.
int InkOfWholeText(const QString& text, const QFont& font)
{
    QImage image(1000, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(10, 10, 980, 40), kLabelTextFlags, text);
    painter.end();
    int ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ink += IsInk(image.pixelColor(x, y)) ? 1 : 0;
    }
    return ink;
}

class PlanLabelBase : public ::testing::Test
{
protected:
    PlanLabelBase() : m_room(MakeRooms(m_fixture.m_model, {QStringLiteral("Flur")}).front())
    {
        // No marker in the label's way, and a background the label's fill stands out from.
        m_fixture.m_view.m_marker = SolidPicture(QSize(16, 16), kBackground, kBackground);
        SetBackgroundPicture(*m_room, SolidPicture(QSize(3, 2), kBackground, kBackground));
    }

    CViewFixture m_fixture;
    std::shared_ptr<CRoom> m_room;
};

using PlanLabel = PlanLabelBase;

class PlanExampleLabel : public PlanLabelBase, public ::testing::WithParamInterface<const char*>
{
};

// The handheld estimated seven pixels a character, which cut five of the example house's
// names ("Deckenlamp", "Heizlüfte").
TEST_P(PlanExampleLabel, AnExampleNameIsDrawnWholeInABoxCentredUnderThePicture)
{
    const QString name = QString::fromUtf8(GetParam());
    m_fixture.m_model.AppendActor(*m_room, kActor.x(), kActor.y())->m_name = name;
    const CDrawnLabel label = DrawnLabel(RenderView(m_fixture.m_view));
    EXPECT_EQ(label.ink, InkOfWholeText(name, m_fixture.m_view.font()));
    // The picture's middle is at 100 + 16 = 116. A box from column 86 to 145 gives (86 + 145 + 1)
    // / 2 = 116; one pixel of slack covers odd widths.
    EXPECT_LE(std::abs((label.left + label.right + 1) / 2 - (kActor.x() + 16)), 1);
    const int measured = QFontMetrics(m_fixture.m_view.font()).size(kLabelTextFlags, name).width();
    EXPECT_LE(std::abs((label.right - label.left + 1) - measured), 1);
}

// Tests are named by index because names such as "Heizlüfter" hold characters that GoogleTest does
// not accept in a test name.
INSTANTIATE_TEST_SUITE_P(ExampleHouse, PlanExampleLabel,
                         ::testing::Values("Deckenlampe", "Fernseher", "Stehlampe", "Leselampe",
                                           "Arbeitslicht", "Kaffeemaschine", "Esstisch", "Heizlüfter",
                                           "Nachtlicht", "Flurlicht", "Außenlicht", "Treppe", "Wohnzimmer"),
                         [](const auto& info) { return std::to_string(info.index); });

TEST_F(PlanLabel, ANameWiderThanThePlanIsElidedToItsWidth)
{
    m_fixture.m_model.AppendActor(*m_room, kActor.x(), kActor.y())->m_name = QString(200, QLatin1Char('W'));
    const QImage image = RenderView(m_fixture.m_view);
    const CDrawnLabel label = DrawnLabel(image);
    EXPECT_LE(label.right - label.left + 1, 240);
    // The lower bound keeps a label that was cut far too short from passing.
    EXPECT_GT(label.right - label.left + 1, 200);
    EXPECT_LT(label.ink, InkOfWholeText(QString(200, QLatin1Char('W')), m_fixture.m_view.font()));
}

TEST_F(PlanLabel, TheLabelGrowsWithThePlan)
{
    // Half the usual coordinates, (50, 75), land on (100, 150) again once the view is doubled to
    // 480 by 640. The picture is then 64 pixels high, so the label starts at row 150 + 64 = 214.
    m_fixture.m_model.AppendActor(*m_room, kActor.x() / 2, kActor.y() / 2)->m_name =
        QStringLiteral("Esstisch");
    m_fixture.m_view.resize(480, 640);
    const CDrawnLabel twice = DrawnLabel(RenderView(m_fixture.m_view), kActor.y() + 64);
    const int measured =
        QFontMetrics(m_fixture.m_view.font()).size(kLabelTextFlags, QStringLiteral("Esstisch")).width();
    // Asks for more than one and a half times the unscaled width, not for exactly twice, since
    // text widths need not scale evenly with the font.
    EXPECT_GT(twice.right - twice.left + 1, measured * 3 / 2);
}

} // namespace
