#pragma once

// Resource numbers: menus, commands, dialogs, controls and built-in bitmaps. Code and tests
// speak of menus, commands and controls by these names. Each command number is the id of one
// row of the command table (res/CommandTable.cpp).

// Menus.
constexpr int IDR_MAINFRAME = 128; // main menu "Datei" / "Bearbeiten" / "Extras"
constexpr int IDR_OBJMENU = 134;   // actor context menu
constexpr int IDR_MAINMENU = 135;  // empty-spot context menu
constexpr int IDR_VIEWSMENU = 161; // room menu
constexpr int IDR_SENDMENU = 162;  // run mode: an actor held down

// Commands of the main menu.
constexpr int ID_FILE_NEW = 57600;     // "Neu"
constexpr int ID_FILE_OPEN = 32787;    // "Öffnen"
constexpr int ID_FILE_SAVE = 32788;    // "Speichern"
constexpr int ID_FILE_SAVE_AS = 32789; // "Speichern unter"
constexpr int ID_EDIT_MODE = 32790;    // "Editiermodus"
constexpr int ID_EDIT_UNDO = 57643;    // "Rückgängig"
constexpr int ID_EDIT_REDO = 57646;    // "Wiederholen"
constexpr int ID_FETCH_ALL = 32890;    // "Alle Objekte in den Plan holen"
constexpr int ID_FILE_EXIT = 32791;    // "Beenden"
constexpr int ID_SETTINGS = 32792;     // "Einstellungen"
constexpr int ID_APP_ABOUT = 57664;    // "Über QuorvelMobile..."
constexpr int ID_HELP = 57670;         // accepted, does nothing
constexpr int ID_FIT_PLAN = 32880;     // "Plan an Fenster anpassen"
constexpr int ID_CONNECT = 32881;      // "Verbinden..."
constexpr int ID_PLAN_FRAME = 32882;   // "Planrahmen..." (edit mode)
constexpr int ID_FULL_SCREEN = 32883;  // F11, no menu item
constexpr int ID_KIOSK_QUIT = 32884;   // Ctrl+Alt+Q, no menu item: leaves a kiosk
constexpr int ID_PANEL = 32891;        // "Heimkehr und Nacht..."
constexpr int ID_WEB_REMOTE = 32892;   // "Fernbedienung im Netz..."

// Menu 162, an actor held down in run mode: its state sent again, whatever the picture shows.
constexpr int ID_SEND_ON = 32893;    // "Ein"
constexpr int ID_SEND_OFF = 32894;   // "Aus"
constexpr int ID_SEND_LEVEL = 32895; // a dimmer's remembered level
constexpr int ID_SYNC_ROOM = 32896;  // room menu, run mode: "Raum abgleichen"

// The plan's keys without a menu item of their own.
constexpr int ID_ROOM_MENU_KEY = 32885;    // Ctrl+R: the room menu, as its corner opens it
constexpr int ID_SELECT_NEXT = 32886;      // edit mode: the next actor in reading order
constexpr int ID_SELECT_PREVIOUS = 32887;  // edit mode: the previous actor in reading order
constexpr int ID_CONTEXT_MENU_KEY = 32888; // edit mode: the selection's or the cross's menu
constexpr int ID_PROPERTIES_KEY = 32889;   // edit mode: the selected actor's "Eigenschaften"

// Room menu.
constexpr int ID_ADD_ROOM = 32796; // "Raum Hinzufügen"
// Below the room list's numbers, which a hand-made project with many rooms numbers on.
constexpr int ID_DELETE_ROOM = 32797; // "Raum löschen"
constexpr int ID_VIEW_FIRST = 32800;  // room i is ID_VIEW_FIRST + i
constexpr int ID_VIEW_LAST = 32819;

// Actor context menu.
constexpr int ID_OBJ_PROPERTIES = 32775; // "Eigenschaften"
constexpr int ID_OBJ_DELETE = 32776;     // "löschen"
constexpr int ID_OBJ_PICTURES = 32820;   // "Ansicht"
constexpr int ID_MOVE_FIRST = 32830;     // "verschieben": room i is ID_MOVE_FIRST + i
constexpr int ID_MOVE_LAST = 32849;
constexpr int ID_COPY_FIRST = 32850; // "kopieren": room i is ID_COPY_FIRST + i
constexpr int ID_COPY_LAST = 32869;

// Empty-spot context menu.
constexpr int ID_ROOM_PROPERTIES = 32783; // "Eigenschaften"
constexpr int ID_INSERT_SWITCH = 32873;   // "Schalter"
constexpr int ID_INSERT_DIMMER = 32874;   // "Dimmer"

// The most rooms the designer adds.
constexpr int kMaxRooms = 20;

// Dialogs.
constexpr int IDD_ABOUTBOX = 100;
constexpr int IDD_OBJECT_PROPERTIES = 136;
constexpr int IDD_ROOM_PROPERTIES = 141;
constexpr int IDD_SETTINGS = 157;
constexpr int IDD_PICTURES = 164;
constexpr int IDD_CONNECT = 165;
constexpr int IDD_PLAN_FRAME = 166;
constexpr int IDD_PANEL = 167;

// Dialog buttons.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

// Controls of the object properties dialog (136).
constexpr int IDC_OBJ_HOUSECODE = 1000;
constexpr int IDC_OBJ_ADDRESS = 1003;
constexpr int IDC_OBJ_NAME = 1004;
constexpr int IDC_OBJ_SYSTEM = 1005;
constexpr int IDC_OBJ_IP = 1007;
constexpr int IDC_OBJ_HOUSECODE2 = 1008;

// Controls of the room properties dialog (141).
constexpr int IDC_ROOM_BACKGROUND = 1007;
constexpr int IDC_ROOM_BROWSE = 1008;
constexpr int IDC_ROOM_NAME = 1009;

// Controls of the settings dialog (157).
constexpr int IDC_SEND_TIMEOUT = 1010;
constexpr int IDC_SEND_TRIES = 1011;

// Controls of the picture dialog (164).
constexpr int IDC_PIC_TREE = 1011;
constexpr int IDC_PIC_PATH = 1012;
constexpr int IDC_PIC_BROWSE = 1013;

// Controls of the connect dialog (165).
constexpr int IDC_CONNECT_ADDRESS = 1014;

// Controls of the plan frame dialog (166).
constexpr int IDC_PLAN_FRAME = 1015;

// Controls of the wall panel's dialog (167).
constexpr int IDC_PANEL_IDLE = 1016;
constexpr int IDC_PANEL_NIGHT = 1017;
constexpr int IDC_PANEL_NIGHT_FROM = 1018;
constexpr int IDC_PANEL_NIGHT_TO = 1019;

// Icons.
constexpr int IDI_APPLICATION_ICON = 128;

// Built-in bitmaps.
constexpr int IDB_SWITCH_ON = 145;
constexpr int IDB_SWITCH_OFF = 146;
constexpr int IDB_STATUS_GOOD = 148;
constexpr int IDB_STATUS_BAD = 149;
constexpr int IDB_DIMMER_ON = 151;
constexpr int IDB_DIMMER_OFF = 152;
constexpr int IDB_DIMMER_ON_UNSETTLED = 153;
constexpr int IDB_DIMMER_OFF_UNSETTLED = 154;
constexpr int IDB_SWITCH_ON_UNSETTLED = 155;
constexpr int IDB_SWITCH_OFF_UNSETTLED = 156;
constexpr int IDB_ROOM_MARKER = 163;
