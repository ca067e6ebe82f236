#include "res/CommandTable.h"

#include "res/ResourceIds.h"

#include <QCoreApplication>

#include <algorithm>
#include <map>

namespace {

using Place = CommandPlace;
using Owner = CommandOwner;
using Enabled = CommandEnabled;

QKeySequence Keys(QKeyCombination combination)
{
    return QKeySequence(combination);
}

std::vector<CCommandRow> MakeCommandTable()
{
    // Within a place, the rows stand in the order of their menu items.
    return {
        // "Datei"
        {.id = ID_FILE_NEW,
         .text = QT_TRANSLATE_NOOP("CCommandTable", "Neu"),
         .place = Place::FileMenu,
         .owner = Owner::FileCommands,
         .shortcuts = {Keys(Qt::CTRL | Qt::Key_N)},
         .kioskLocked = true},
        {.id = ID_FILE_OPEN,
         .text = QT_TRANSLATE_NOOP("CCommandTable", "Öffnen"),
         .place = Place::FileMenu,
         .owner = Owner::FileCommands,
         .shortcuts = {Keys(Qt::CTRL | Qt::Key_O)},
         .kioskLocked = true},
        {.id = ID_FILE_SAVE,
         .text = QT_TRANSLATE_NOOP("CCommandTable", "Speichern"),
         .place = Place::FileMenu,
         .owner = Owner::FileCommands,
         .shortcuts = {Keys(Qt::CTRL | Qt::Key_S)},
         .kioskLocked = true},
        {.id = ID_FILE_SAVE_AS,
         .text = QT_TRANSLATE_NOOP("CCommandTable", "Speichern unter"),
         .place = Place::FileMenu,
         .owner = Owner::FileCommands,
         .shortcuts = {Keys(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
         .kioskLocked = true},
        {.id = ID_FILE_EXIT,
         .text = QT_TRANSLATE_NOOP("CCommandTable", "Beenden"),
         .place = Place::FileMenu,
         .owner = Owner::FileCommands,
         .shortcuts = {Keys(Qt::CTRL | Qt::Key_Q)},
         .kioskLocked = true,
         .separatorBefore = true},

        // "Bearbeiten"
        {.id = ID_EDIT_MODE,
         .text = QT_TRANSLATE_NOOP("CCommandTable", "Editiermodus"),
         .place = Place::EditMenu,
         .owner = Owner::Frame,
         .kioskLocked = true,
         .checkable = true},
        {.id = ID_EDIT_UNDO,
         .text = QT_TRANSLATE_NOOP("CCommandTable", "Rückgängig"),
         .place = Place::EditMenu,
         .owner = Owner::EditMenu,
         .enabled = Enabled::EditModeWithUndo,
         .shortcuts = {Keys(Qt::CTRL | Qt::Key_Z)},
         .kioskLocked = true},
        {.id = ID_EDIT_REDO,
         .text = QT_TRANSLATE_NOOP("CCommandTable", "Wiederholen"),
         .place = Place::EditMenu,
         .owner = Owner::EditMenu,
         .enabled = Enabled::EditModeWithRedo,
         .shortcuts = {Keys(Qt::CTRL | Qt::Key_Y), Keys(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
         .kioskLocked = true},
        {.id = ID_FETCH_ALL,
         .text = QT_TRANSLATE_NOOP("CCommandTable", "Alle Objekte in den Plan holen"),
         .place = Place::EditMenu,
         .owner = Owner::EditMenu,
         .enabled = Enabled::EditMode,
         .kioskLocked = true,
         .separatorBefore = true},

        // "Extras"
        {.id = ID_APP_ABOUT,
         .text = QT_TRANSLATE_NOOP("CCommandTable", "Über QuorvelMobile..."),
         .place = Place::ExtrasMenu,
         .owner = Owner::Application},
        {.id = ID_SETTINGS,
         .text = QT_TRANSLATE_NOOP("CCommandTable", "Einstellungen"),
         .place = Place::ExtrasMenu,
         .owner = Owner::Application,
         .kioskLocked = true},
        {.id = ID_CONNECT,
         .text = QT_TRANSLATE_NOOP("CCommandTable", "Verbinden..."),
         .place = Place::ExtrasMenu,
         .owner = Owner::Application,
         .kioskLocked = true},
        {.id = ID_PANEL,
         .text = QT_TRANSLATE_NOOP("CCommandTable", "Heimkehr und Nacht..."),
         .place = Place::ExtrasMenu,
         .owner = Owner::Application,
         .kioskLocked = true},
        {.id = ID_WEB_REMOTE,
         .text = QT_TRANSLATE_NOOP("CCommandTable", "Fernbedienung im Netz..."),
         .place = Place::ExtrasMenu,
         .owner = Owner::Application,
         .kioskLocked = true},
        {.id = ID_FIT_PLAN,
         .text = QT_TRANSLATE_NOOP("CCommandTable", "Plan an Fenster anpassen"),
         .place = Place::ExtrasMenu,
         .owner = Owner::ScreenCommands,
         .kioskLocked = true,
         .separatorBefore = true,
         .checkable = true},
        {.id = ID_PLAN_FRAME,
         .text = QT_TRANSLATE_NOOP("CCommandTable", "Planrahmen..."),
         .place = Place::ExtrasMenu,
         .owner = Owner::ScreenCommands,
         .enabled = Enabled::EditMode,
         .kioskLocked = true},

        // Keys of the window alone: they work with the menu bar hidden.
        {.id = ID_FULL_SCREEN,
         .owner = Owner::ScreenCommands,
         .shortcuts = {Keys(Qt::Key_F11)},
         .kioskLocked = true},
        // Three keys at once: nobody leaves a wall panel's kiosk by leaning on it.
        {.id = ID_KIOSK_QUIT, .owner = Owner::Frame, .shortcuts = {Keys(Qt::CTRL | Qt::ALT | Qt::Key_Q)}},
        // Accepted and answered with nothing: there is no help to show.
        {.id = ID_HELP, .owner = Owner::Application},

        // The plan by keyboard. The room menu opens in both modes (a kiosk still switches
        // rooms); the designer's keys select in reading order, open the context menu where the
        // keyboard is, and the selected actor's properties. The arrow keys, Delete and Escape
        // of edit mode belong to the designer's keys (view/DesignerKeys.h).
        {.id = ID_ROOM_MENU_KEY, .owner = Owner::Plan, .shortcuts = {Keys(Qt::CTRL | Qt::Key_R)}},
        {.id = ID_SELECT_NEXT,
         .owner = Owner::Plan,
         .enabled = Enabled::EditModeWithRoom,
         .shortcuts = {Keys(Qt::CTRL | Qt::Key_Right), Keys(Qt::CTRL | Qt::Key_Down)},
         .kioskLocked = true},
        {.id = ID_SELECT_PREVIOUS,
         .owner = Owner::Plan,
         .enabled = Enabled::EditModeWithRoom,
         .shortcuts = {Keys(Qt::CTRL | Qt::Key_Left), Keys(Qt::CTRL | Qt::Key_Up)},
         .kioskLocked = true},
        {.id = ID_CONTEXT_MENU_KEY,
         .owner = Owner::Plan,
         .enabled = Enabled::EditModeWithRoom,
         .shortcuts = {Keys(Qt::Key_Menu), Keys(Qt::SHIFT | Qt::Key_F10)},
         .kioskLocked = true},
        {.id = ID_PROPERTIES_KEY,
         .owner = Owner::Plan,
         .enabled = Enabled::EditModeWithRoom,
         .shortcuts = {Keys(Qt::Key_Return), Keys(Qt::Key_Enter)},
         .kioskLocked = true},

        // Menu 134: the rooms go in front of "löschen", every other room to move to, every
        // room to copy to. Only twenty rooms have numbers.
        {.id = ID_OBJ_PROPERTIES,
         .text = QT_TRANSLATE_NOOP("CCommandTable", "Eigenschaften"),
         .place = Place::ActorMenu,
         .owner = Owner::Designer,
         .enabled = Enabled::EditMode,
         .kioskLocked = true},
        {.id = ID_OBJ_PICTURES,
         .text = QT_TRANSLATE_NOOP("CCommandTable", "Ansicht"),
         .place = Place::ActorMenu,
         .owner = Owner::Designer,
         .enabled = Enabled::EditMode,
         .kioskLocked = true},
        {.id = ID_MOVE_FIRST,
         .text = QT_TRANSLATE_NOOP("CCommandTable", "verschieben"),
         .place = Place::ActorMenu,
         .owner = Owner::Designer,
         .enabled = Enabled::EditMode,
         .kioskLocked = true,
         .roomCount = ID_MOVE_LAST - ID_MOVE_FIRST + 1},
        {.id = ID_COPY_FIRST,
         .text = QT_TRANSLATE_NOOP("CCommandTable", "kopieren"),
         .place = Place::ActorMenu,
         .owner = Owner::Designer,
         .enabled = Enabled::EditMode,
         .kioskLocked = true,
         .roomCount = ID_COPY_LAST - ID_COPY_FIRST + 1},
        {.id = ID_OBJ_DELETE,
         .text = QT_TRANSLATE_NOOP("CCommandTable", "löschen"),
         .place = Place::ActorMenu,
         .owner = Owner::Designer,
         .enabled = Enabled::EditMode,
         .kioskLocked = true},

        // Menu 135: "Objekt einfügen", then the room's properties.
        {.id = ID_INSERT_SWITCH,
         .text = QT_TRANSLATE_NOOP("CCommandTable", "Schalter"),
         .place = Place::InsertMenu,
         .owner = Owner::Designer,
         .enabled = Enabled::EditMode,
         .kioskLocked = true},
        {.id = ID_INSERT_DIMMER,
         .text = QT_TRANSLATE_NOOP("CCommandTable", "Dimmer"),
         .place = Place::InsertMenu,
         .owner = Owner::Designer,
         .enabled = Enabled::EditMode,
         .kioskLocked = true},
        {.id = ID_ROOM_PROPERTIES,
         .text = QT_TRANSLATE_NOOP("CCommandTable", "Eigenschaften"),
         .place = Place::EmptySpotMenu,
         .owner = Owner::Designer,
         .enabled = Enabled::EditMode,
         .kioskLocked = true,
         .separatorBefore = true},

        // Menu 161: the rooms above the separator (a kiosk still switches rooms); below it, in
        // edit mode, adding one and deleting the shown one.
        {.id = ID_VIEW_FIRST,
         .place = Place::RoomMenu,
         .owner = Owner::Plan,
         .roomCount = ID_VIEW_LAST - ID_VIEW_FIRST + 1},
        {.id = ID_ADD_ROOM,
         .text = QT_TRANSLATE_NOOP("CCommandTable", "Raum Hinzufügen"),
         .place = Place::RoomMenu,
         .owner = Owner::Plan,
         .enabled = Enabled::EditModeBelowMaxRooms,
         .kioskLocked = true,
         .separatorBefore = true},
        {.id = ID_DELETE_ROOM,
         .text = QT_TRANSLATE_NOOP("CCommandTable", "Raum löschen"),
         .place = Place::RoomMenu,
         .owner = Owner::Plan,
         .enabled = Enabled::EditModeWithRoom,
         .kioskLocked = true},
        // Sends every actor of the shown room what it last had, for actors that drifted.
        {.id = ID_SYNC_ROOM,
         .text = QT_TRANSLATE_NOOP("CCommandTable", "Raum abgleichen"),
         .place = Place::RoomMenu,
         .owner = Owner::Plan,
         .enabled = Enabled::RunMode},

        // Menu 162: the held actor's state sent again. The level's item is named after the
        // level when the menu opens, and left out when there is none.
        {.id = ID_SEND_ON,
         .text = QT_TRANSLATE_NOOP("CCommandTable", "Ein"),
         .place = Place::SendMenu,
         .owner = Owner::Plan,
         .enabled = Enabled::RunMode},
        {.id = ID_SEND_OFF,
         .text = QT_TRANSLATE_NOOP("CCommandTable", "Aus"),
         .place = Place::SendMenu,
         .owner = Owner::Plan,
         .enabled = Enabled::RunMode},
        {.id = ID_SEND_LEVEL,
         .text = QT_TRANSLATE_NOOP("CCommandTable", "Gemerkte Stufe"),
         .place = Place::SendMenu,
         .owner = Owner::Plan,
         .enabled = Enabled::RunMode},
    };
}

std::vector<CMenuRow> MakeMenuTable()
{
    // The menu bar's titles carry mnemonics (Alt+D opens "Datei"); the "&" is not shown. The
    // context menus' own titles are never shown.
    return {
        {Place::FileMenu, IDR_MAINFRAME, Place::None, QT_TRANSLATE_NOOP("CCommandTable", "&Datei")},
        {Place::EditMenu, IDR_MAINFRAME, Place::None, QT_TRANSLATE_NOOP("CCommandTable", "&Bearbeiten")},
        {Place::ExtrasMenu, IDR_MAINFRAME, Place::None, QT_TRANSLATE_NOOP("CCommandTable", "&Extras")},
        {Place::ActorMenu, IDR_OBJMENU, Place::None, "OBJMENU"},
        {Place::EmptySpotMenu, IDR_MAINMENU, Place::None, "main"},
        {Place::InsertMenu, IDR_MAINMENU, Place::EmptySpotMenu,
         QT_TRANSLATE_NOOP("CCommandTable", "Objekt einfügen")},
        {Place::RoomMenu, IDR_VIEWSMENU, Place::None, "viewsMenu", true},
        {Place::SendMenu, IDR_SENDMENU, Place::None, "sendMenu", true},
    };
}

} // namespace

const std::vector<CCommandRow>& CommandTable()
{
    static const std::vector<CCommandRow> kTable = MakeCommandTable();
    return kTable;
}

const std::vector<CMenuRow>& MenuTable()
{
    static const std::vector<CMenuRow> kTable = MakeMenuTable();
    return kTable;
}

const CCommandRow* FindCommandRow(int id)
{
    for (const CCommandRow& row : CommandTable()) {
        if (id == row.id || (row.roomCount > 0 && id > row.id && id < row.id + row.roomCount))
            return &row;
    }
    return nullptr;
}

const CMenuRow* FindMenuRow(CommandPlace place)
{
    for (const CMenuRow& row : MenuTable()) {
        if (row.place == place)
            return &row;
    }
    return nullptr;
}

QStringList CommandTableClashes(const std::vector<CCommandRow>& rows)
{
    QStringList clashes;
    std::map<int, int> numbers;
    std::map<QKeySequence, int> keys;
    for (const CCommandRow& row : rows) {
        for (int id = row.id; id < row.id + std::max(1, row.roomCount); ++id) {
            const auto [place, added] = numbers.emplace(id, row.id);
            if (!added)
                clashes << QStringLiteral("number %1: rows %2 and %3").arg(id).arg(place->second).arg(row.id);
        }
        for (const QKeySequence& sequence : row.shortcuts) {
            const auto [place, added] = keys.emplace(sequence, row.id);
            if (!added)
                clashes << QStringLiteral("keys %1: rows %2 and %3")
                               .arg(sequence.toString(QKeySequence::PortableText))
                               .arg(place->second)
                               .arg(row.id);
        }
    }
    return clashes;
}

QString CommandText(const char* text)
{
    return QCoreApplication::translate("CCommandTable", text);
}
