// The program with one unsaved designer change, for the test of a display that goes away: it
// starts as the program does on the display it is given, adds a room in edit mode, writes the
// bytes "Speichern" would write to the file named second, says "ready", and runs until it ends.
//
//   quorvel-session-probe PROJECT EXPECTED
#include "app/MainFrame.h"
#include "app/PlanApp.h"
#include "model/HouseModel.h"
#include "model/Settings.h"
#include "project/ProjectDocument.h"
#include "tests/support/ScriptedPrompts.h"
#include "view/DesignerCommands.h"
#include "view/PlanView.h"

#include <QApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    QApplication qt(argc, argv);
    // No gateway here: the connect dialog is turned away at once.
    CScriptedPrompts prompts;
    CHouseModel model;
    model.m_sendTimeout = 50;
    model.m_sendAttempts = 1;
    WriteFileNameSetting(QString::fromLocal8Bit(argv[1]));
    CPlanApp app(model);
    app.Startup();
    app.MainFrame()->OnEditMode();
    app.MainFrame()->View().Designer().AddRoom();
    QFile expected(QString::fromLocal8Bit(argv[2]));
    const QByteArray bytes = app.Document().SaveText();
    if (!expected.open(QIODevice::WriteOnly) || expected.write(bytes) != bytes.size())
        return 3;
    expected.close();
    std::puts("ready");
    std::fflush(stdout);
    return qt.exec();
}
