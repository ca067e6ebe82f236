#include "dialogs/AboutDlg.h"
#include "app/PlanApp.h"
#include "dialogs/ControlId.h"
#include "model/HouseModel.h"
#include "project/ProjectDocument.h"
#include "res/ResourceIds.h"
#include "tests/support/ScriptedPrompts.h"
#include "view/CommandSet.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

TEST(AboutDlg, ShowsTheIconNameAndVersionAndClosesWithOk)
{
    CScriptedPrompts prompts;
    CHouseModel model;
    CPlanApp app(model);
    CCommandSet commands(model, app.Document().History());
    app.BindCommands(commands);
    QStringList texts;
    bool iconShown = false;
    prompts.dialogScripts.push_back([&](QDialog& dialog) {
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            if (label->objectName() == QStringLiteral("applicationIcon"))
                iconShown = !label->pixmap().isNull();
            else
                texts << label->text();
        }
        FindControl<QPushButton>(dialog, IDOK)->click();
        return dialog.result();
    });
    EXPECT_TRUE(commands.Dispatch(ID_APP_ABOUT));
    EXPECT_EQ(prompts.dialogTitles, QStringList{QStringLiteral("Info über QuorvelMobile")});
    EXPECT_TRUE(iconShown);
    ASSERT_EQ(texts.size(), 6);
    EXPECT_EQ(texts.first(), QStringLiteral("QuorvelMobile Version 1.2"));
    EXPECT_TRUE(texts.filter(QStringLiteral("www.")).size() == 2);
    // The licence is named with the copyright; no rights are reserved beyond it.
    EXPECT_EQ(texts.mid(1, 3),
              (QStringList{"Copyright (C) 2026", "Quorvel Haustechnik", "Apache License 2.0"}));
}

} // namespace
