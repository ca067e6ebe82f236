#pragma once

#include "dialogs/ControlId.h"
#include "model/HouseModel.h"
#include "res/ResourceIds.h"
#include "tests/support/RecordingPrompts.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestProject.h"
#include "view/DesignerCommands.h"
#include "view/DimmerControls.h"
#include "view/PlanView.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

// Opens the plan's context menus as a tap-and-hold would.
struct CDesignerCommandsAccess
{
    static void Hold(CPlanView& view, QPoint point) { view.OpenContextMenu(point); }
};

// Two rooms: "Wohnen" with the switch "Licht" at (100, 100) and the dimmer "Spot" at
// (150, 100), and the empty room "Bad".
inline const char kTwoRoomProject[] = R"(<?xml version="0.1" standalone="no" ?>
<config>
    <raum name="Wohnen">
        <schalter name="Licht">
            <position x="100" y="100" />
            <q40actor ip="127.0.0.1" system="2" hc="1" hc2="2" address="3" value="0" />
            <picture id="0" name="" />
            <picture id="1" name="" />
            <picture id="2" name="" />
            <picture id="3" name="" />
            <picture id="4" name="" />
            <picture id="5" name="" />
        </schalter>
        <dimmer name="Spot">
            <position x="150" y="100" />
            <q40actor ip="127.0.0.1" system="3" hc="4" hc2="5" address="6" value="0" />
            <picture id="0" name="" />
            <picture id="1" name="" />
            <picture id="2" name="" />
            <picture id="3" name="" />
            <picture id="4" name="" />
            <picture id="5" name="" />
        </dimmer>
    </raum>
    <raum name="Bad" />
</config>
)";

inline const char kOneRoomProject[] = R"(<?xml version="0.1" standalone="no" ?>
<config>
    <raum name="Flur">
        <schalter name="Licht">
            <position x="100" y="100" />
            <q40actor ip="" system="2" hc="0" hc2="0" address="0" value="0" />
        </schalter>
    </raum>
</config>
)";

// A plan view in edit mode on a project parsed from text, with every prompt answered by the
// test.
class DesignerTest : public ::testing::Test, protected CTestProject
{
protected:
    void SetUp() override
    {
        m_view = std::make_unique<CPlanView>(m_model, m_document);
        m_view->resize(240, 320);
    }

    void TearDown() override { m_view.reset(); }

    void Load(const char* text)
    {
        ASSERT_TRUE(m_document.LoadText(QByteArray(text)));
        Model().SetEditMode(true);
    }

    // Saves the project as the Save command does and loads it again into the model.
    void SaveAndReopen()
    {
        const QByteArray saved = Saved();
        ASSERT_TRUE(m_document.LoadText(saved));
    }

    // The document as it would be saved now, after every actor was rewritten.
    QByteArray Saved()
    {
        m_document.WriteAllActors();
        return m_document.Serialize();
    }

    // The document as it stands, without rewriting anything first.
    QByteArray Document() { return m_document.Serialize(); }

    void Hold(QPoint point) { CDesignerCommandsAccess::Hold(*m_view, point); }

    // Holds on point and picks command from the menu that opens.
    void Choose(QPoint point, int command)
    {
        m_prompts.menuAnswers.push_back(command);
        Hold(point);
    }

    CHouseModel& Model() { return m_model; }
    CRoom& Room(int index) { return Model().Room(index); }

    template <typename T> static T* Control(QDialog& dialog, int id) { return FindControl<T>(dialog, id); }
    static void Press(QDialog& dialog, int id) { Control<QPushButton>(dialog, id)->click(); }

    CRecordingPrompts m_prompts;
    std::unique_ptr<CPlanView> m_view;
};
