#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for. It is read under a core application, before the QApplication
// exists, so "--help", "--version" and a mistyped option need no display and are answered in
// the program's language once its translators are installed. Qt's own options (-platform,
// -nograb and the others) are accepted here and left in the arguments for the QApplication.
struct CCommandLine
{
    enum class Action
    {
        Run,   // start the program
        Print, // print m_text on stdout and end successfully
        Fail,  // print m_text on stderr and end with status 1
    };

    Action m_action = Action::Run;
    // The project named on the command line; empty for the project opened last.
    QString m_project;
    // "--example": open the user's own copy of the installed example house.
    bool m_example = false;
    // "--kiosk": a wall panel's kiosk (full screen, no menu bar, no designer).
    bool m_kiosk = false;
    // "--serve": the headless hub (no display) instead of the window; "--pair": a pairing
    // code from the hub already running; "--revoke NAME": that hub forgets the devices of the
    // name. All run the hub program, before any display.
    bool m_serve = false;
    bool m_pair = false;
    QString m_revoke;
    // "--port N": the web remote's TCP port; 0 when not given.
    int m_port = 0;
    QString m_text;
};

// arguments holds the program's name first, as argv does. The help and version texts use the
// application's name and version, which must be set before.
CCommandLine ReadCommandLine(const QStringList& arguments);
