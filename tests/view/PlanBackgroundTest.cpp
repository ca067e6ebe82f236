/*
 * Loads a project of three rooms, each with a bitmap of its own colour as background, and renders
 * the view to show that painting a room decodes that room's picture and leaves the others pending
 * until they are shown.
 */
#include "tests/view/ViewTestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A project's first paint decoded all its backgrounds before it, though only one is shown.
TEST(PlanBackground, EachRoomsBackgroundIsDecodedOnItsFirstPaintAndDrawn)
{
    QTemporaryDir folder;
    const QColor colours[] = {QColor(200, 30, 30), QColor(30, 200, 30), QColor(30, 30, 200)};
    QByteArray project = "<config>";
    for (int i = 0; i < 3; ++i) {
        QImage plan(24, 32, QImage::Format_RGB32);
        plan.fill(colours[i]);
        const QString path = folder.filePath(QStringLiteral("plan%1.bmp").arg(i));
        ASSERT_TRUE(plan.save(path, "BMP"));
        project += "<raum><picture name=\"" + QFile::encodeName(path) + "\" /></raum>";
    }
    CViewFixture fixture;
    ASSERT_TRUE(fixture.m_document.LoadText(project + "</config>"));

    // The bitmap is just 24 x 32, so the colour at (100, 200) also shows that the background
    // covers the plan beyond the picture's own size.
    EXPECT_EQ(RenderView(fixture.m_view).pixelColor(100, 200), colours[0]);
    EXPECT_FALSE(fixture.m_model.Room(0).IsBackgroundPending());
    EXPECT_TRUE(fixture.m_model.Room(1).IsBackgroundPending());
    EXPECT_TRUE(fixture.m_model.Room(2).IsBackgroundPending());

    // Goes from room 0 straight to room 2, so that room 1, which is never painted, must still be
    // pending.
    fixture.m_model.m_currentRoom = 2;
    EXPECT_EQ(RenderView(fixture.m_view).pixelColor(100, 200), colours[2]);
    EXPECT_TRUE(fixture.m_model.Room(1).IsBackgroundPending());
    EXPECT_FALSE(fixture.m_model.Room(2).IsBackgroundPending());
}

} // namespace
