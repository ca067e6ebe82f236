#pragma once

#include <QKeySequence>
#include <QList>
#include <QStringList>

#include <vector>

// Every command of the program is one row of the table below: its number (the resource
// numbers of res/ResourceIds.h), its text, its keys, where it shows, who handles it, when it
// may run and whether a kiosk locks it away. The menu bar, the context menus, the window's
// shortcuts and the kiosk lock are all built from these rows, and a command runs the one
// handler its owner bound to it (view/CommandSet.h).
//
// To add a command: give it a number in res/ResourceIds.h, add its row to CommandTable()
// (res/CommandTable.cpp) where it shows in its menu, and bind its handler in the owner's
// BindCommands.

// Where a command shows. The menus themselves (their titles, which menu holds which) are the
// rows of MenuTable().
enum class CommandPlace
{
    None,          // no menu item: keys of the window only (F11), or reached by number alone
    FileMenu,      // "Datei"
    EditMenu,      // "Bearbeiten"
    ExtrasMenu,    // "Extras"
    ActorMenu,     // menu 134, the context menu of an actor
    EmptySpotMenu, // menu 135, the context menu of an empty spot
    InsertMenu,    // "Objekt einfügen" inside menu 135
    RoomMenu,      // menu 161, the room-menu marker's menu
    SendMenu,      // menu 162, an actor held down in run mode
};

// Who binds the command's handler; a handler bound by anybody else is refused.
enum class CommandOwner
{
    Frame,          // CMainFrame: "Editiermodus", the kiosk's way out
    FileCommands,   // CFileCommands
    EditMenu,       // CEditMenu
    ScreenCommands, // CScreenCommands
    Application,    // CPlanApp: "Extras" dialogs, help
    Designer,       // CDesignerCommands: the context menus' commands
    Plan,           // CPlanView: the room menu, the plan's keys
};

// When a command may run; at any other time its menu item is greyed out (a menu that leaves
// out what cannot run does so instead), its keys do nothing and a choice of it is ignored.
enum class CommandEnabled
{
    Always,
    EditMode,
    EditModeWithUndo,      // edit mode, and a step to undo
    EditModeWithRedo,      // edit mode, and a step to redo
    EditModeBelowMaxRooms, // edit mode, and fewer rooms than the designer adds
    EditModeWithRoom,      // edit mode, and a room shown
    RunMode,               // run mode
};

struct CCommandRow
{
    int id = 0;
    // German, marked for translation in the context "CCommandTable"; empty for a room list
    // that stands among its menu's items rather than in a popup of its own.
    const char* text = "";
    CommandPlace place = CommandPlace::None;
    CommandOwner owner = CommandOwner::Frame;
    CommandEnabled enabled = CommandEnabled::Always;
    // The first one is shown in the menu.
    QList<QKeySequence> shortcuts = {};
    // A wall panel's kiosk keeps the command from running.
    bool kioskLocked = false;
    // A separator stands above the item in its menu.
    bool separatorBefore = false;
    // The item carries a check mark its owner keeps in step.
    bool checkable = false;
    // Non-zero for a list of rooms made when the menu opens: room i is id + i, for i below
    // roomCount.
    int roomCount = 0;
};

// A menu: menu-bar popups, context menus and popups inside them.
struct CMenuRow
{
    CommandPlace place = CommandPlace::None;
    // The menu resource it belongs to: 128 (the menu bar), 134, 135, 161 or 162.
    int resource = 0;
    // The menu it is a popup of; None for the menu bar's popups and the context menus
    // themselves.
    CommandPlace parent = CommandPlace::None;
    // Marked for translation in "CCommandTable"; a menu-bar title carries its mnemonic.
    const char* title = "";
    // Items that cannot run are left out instead of greyed.
    bool leavesOutDisabled = false;
};

// All commands, in menu order within each place.
const std::vector<CCommandRow>& CommandTable();
// All menus; a menu lists its popups first, then its commands.
const std::vector<CMenuRow>& MenuTable();

// The row of command id (a room list's row for any of its rooms), or null.
const CCommandRow* FindCommandRow(int id);
// The row of the menu at place, or null.
const CMenuRow* FindMenuRow(CommandPlace place);

// What keeps rows apart, as readable lines: a number that two rows use (a room list's rooms
// count as its numbers) and a key sequence on two rows. Empty for a sound table.
QStringList CommandTableClashes(const std::vector<CCommandRow>& rows);

// The row's text or a menu's title in the program's language.
QString CommandText(const char* text);
