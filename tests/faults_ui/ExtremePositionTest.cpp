// Positions are kept as the file gives them, all 32 bits. A plan whose actors lie at the very
// ends of that range must paint and take taps without any arithmetic overflowing (the
// sanitizer build stops on one).
#include "tests/support/HostileFiles.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestProject.h"

#include "view/PlanView.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

QByteArray ActorAt(const char* kind, const char* x, const char* y)
{
    return QByteArray("<") + kind + " name=\"" + QByteArray(40, 'n') + "\"><position x=\"" + x + "\" y=\"" +
           y + "\" /><q40actor ip=\"\" system=\"2\" /></" + kind + ">";
}

TEST(ExtremePosition, ActorsAtTheEndsOfTheRangePaintAndTakeTapsAndDrags)
{
    CScratchDir dir;
    QByteArray room;
    for (const char* x : {"2147483647", "-2147483648", "2147483600", "-2147483600", "100"}) {
        for (const char* y : {"2147483647", "-2147483648", "2147483600", "-2147483600", "100"}) {
            room += ActorAt("schalter", x, y);
            room += ActorAt("dimmer", x, y);
        }
    }
    CTestProject project;
    CHouseModel& model = project.m_model;
    project.m_document.Load(
        dir.Write("weit.qvx", "<config><raum name=\"Weit\">" + room + "</raum></config>"));
    CScriptedPrompts prompts;
    CPlanView view(model, project.m_document);
    view.resize(240, 320);
    ASSERT_EQ(model.RoomCount(), 1);
    ASSERT_EQ(model.Room(0).Actors().size(), 50u);

    for (bool editMode : {false, true}) {
        model.m_editMode = editMode;
        EXPECT_FALSE(view.grab().isNull());
        for (const QPoint point : {QPoint(0, 0), QPoint(239, 319), QPoint(110, 110), QPoint(120, 0)}) {
            QTest::mousePress(&view, Qt::LeftButton, {}, point);
            QTest::mouseMove(&view, point + QPoint(-100, 150));
            QTest::mouseRelease(&view, Qt::LeftButton, {}, point + QPoint(-100, 150));
            EXPECT_FALSE(view.grab().isNull());
        }
    }
}

} // namespace
