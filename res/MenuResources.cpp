/*
 * Describes the program's menus as plain data and turns such a description into a real QMenu.
 * Small helpers make one kind of entry each, and the menu functions nest them into trees that are
 * built once and looked up by resource number. The builder then walks a tree and tells the kinds
 * apart by which fields are set. It knows nothing of the project's rooms: a callback supplies
 * those while the menu is being built.
 */
#include "res/MenuResources.h"

#include "res/ResourceIds.h"

#include <QAction>
#include <QMenu>

namespace {

// The braces here and in the next three helpers fill the fields in declaration order, so a field
// added to or moved in CMenuItemDesc has to be matched in all four.
CMenuItemDesc Item(int command, const QString& text, QList<QKeySequence> shortcuts = {})
{
    return CMenuItemDesc{command, text, false, {}, 0, std::move(shortcuts)};
}

CMenuItemDesc Separator()
{
    return CMenuItemDesc{0, QString(), true, {}, 0, {}};
}

// The items must not be empty: BuildPopupMenu recognises a popup by its contents and would make an
// empty one a plain action with command 0.
CMenuItemDesc Popup(const QString& text, std::vector<CMenuItemDesc> items)
{
    return CMenuItemDesc{0, text, false, std::move(items), 0, {}};
}

// firstCommand must not be 0, because a nonzero value is what marks the entry as a room list.
CMenuItemDesc RoomList(int firstCommand, const QString& text = QString())
{
    return CMenuItemDesc{0, text, false, {}, firstCommand, {}};
}

// The menu bar's titles carry mnemonics (Alt+D opens "Datei"); the "&" is not shown.
CMenuItemDesc MainMenu()
{
    return Popup(
        QString(),
        {
            Popup(QStringLiteral("&Datei"),
                  {Item(ID_FILE_NEW, QStringLiteral("Neu"), {QKeySequence(Qt::CTRL | Qt::Key_N)}),
                   Item(ID_FILE_OPEN, QStringLiteral("Öffnen"), {QKeySequence(Qt::CTRL | Qt::Key_O)}),
                   Item(ID_FILE_SAVE, QStringLiteral("Speichern"), {QKeySequence(Qt::CTRL | Qt::Key_S)}),
                   Item(ID_FILE_SAVE_AS, QStringLiteral("Speichern unter"),
                        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}),
                   Separator(),
                   Item(ID_FILE_EXIT, QStringLiteral("Beenden"), {QKeySequence(Qt::CTRL | Qt::Key_Q)})}),
            Popup(QStringLiteral("&Bearbeiten"),
                  {Item(ID_EDIT_MODE, QStringLiteral("Editiermodus")),
                   Item(ID_EDIT_UNDO, QStringLiteral("Rückgängig"), {QKeySequence(Qt::CTRL | Qt::Key_Z)}),
                   Item(ID_EDIT_REDO, QStringLiteral("Wiederholen"),
                        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}),
                   Separator(), Item(ID_FETCH_ALL, QStringLiteral("Alle Objekte in den Plan holen"))}),
            Popup(QStringLiteral("&Extras"), {Item(ID_APP_ABOUT, QStringLiteral("Über QuorvelMobile...")),
                                              Item(ID_SETTINGS, QStringLiteral("Einstellungen")),
                                              Item(ID_CONNECT, QStringLiteral("Verbinden...")), Separator(),
                                              Item(ID_FIT_PLAN, QStringLiteral("Plan an Fenster anpassen")),
                                              Item(ID_PLAN_FRAME, QStringLiteral("Planrahmen..."))}),
        });
}

// The rooms go in front of "löschen": every other room to move to, every room to copy to.
CMenuItemDesc ObjectMenu()
{
    return Popup(QStringLiteral("OBJMENU"), {Item(ID_OBJ_PROPERTIES, QStringLiteral("Eigenschaften")),
                                             Item(ID_OBJ_PICTURES, QStringLiteral("Ansicht")),
                                             RoomList(ID_MOVE_FIRST, QStringLiteral("verschieben")),
                                             RoomList(ID_COPY_FIRST, QStringLiteral("kopieren")),
                                             Item(ID_OBJ_DELETE, QStringLiteral("löschen"))});
}

CMenuItemDesc EmptySpotMenu()
{
    return Popup(
        QStringLiteral("main"),
        {Popup(QStringLiteral("Objekt einfügen"), {Item(ID_INSERT_SWITCH, QStringLiteral("Schalter")),
                                                   Item(ID_INSERT_DIMMER, QStringLiteral("Dimmer"))}),
         Separator(), Item(ID_ROOM_PROPERTIES, QStringLiteral("Eigenschaften"))});
}

// The rooms above the separator; below it, in edit mode, adding one and deleting the shown one.
CMenuItemDesc RoomMenu()
{
    return Popup(QStringLiteral("viewsMenu"),
                 {RoomList(ID_VIEW_FIRST), Separator(), Item(ID_ADD_ROOM, QStringLiteral("Raum Hinzufügen")),
                  Item(ID_DELETE_ROOM, QStringLiteral("Raum löschen"))});
}

} // namespace

// The descriptions are built on the first call and live until the program ends, so callers may
// keep the reference. An unknown id gets an entry without items, from which BuildPopupMenu makes
// an empty menu.
const CMenuItemDesc& MenuResource(int id)
{
    static const CMenuItemDesc kMain = MainMenu();
    static const CMenuItemDesc kObject = ObjectMenu();
    static const CMenuItemDesc kEmptySpot = EmptySpotMenu();
    static const CMenuItemDesc kRooms = RoomMenu();
    static const CMenuItemDesc kNone;
    switch (id) {
    case IDR_MAINFRAME:
        return kMain;
    case IDR_OBJMENU:
        return kObject;
    case IDR_MAINMENU:
        return kEmptySpot;
    case IDR_VIEWSMENU:
        return kRooms;
    default:
        return kNone;
    }
}

// Of desc itself only the text, as the title, and the popup entries are used. The new menu belongs
// to parent; with a null parent the caller has to delete it.
QMenu* BuildPopupMenu(const CMenuItemDesc& desc, QWidget* parent, const CRoomListFiller& fillRoomList)
{
    auto* menu = new QMenu(desc.text, parent);
    for (const CMenuItemDesc& item : desc.popup) {
        if (item.separator) {
            menu->addSeparator();
        } else if (item.roomCommands != 0) {
            // A list without a text has no menu of its own, so its rooms go straight into this
            // one, at the place where the list stands. The filler's result makes no difference
            // here, since there is nothing to leave out.
            if (item.text.isEmpty()) {
                if (fillRoomList)
                    fillRoomList(item, *menu);
                continue;
            }
            // The filler needs a menu to write into, so the submenu exists before it is known
            // whether it will be shown. If the filler declines or there is none, it is deleted at
            // once rather than lingering as an unused child of menu.
            auto* rooms = new QMenu(item.text, menu);
            if (fillRoomList && fillRoomList(item, *rooms))
                menu->addMenu(rooms);
            else
                delete rooms;
        } else if (!item.popup.empty()) {
            // The submenu gets menu as its parent because addMenu does not take ownership; the
            // whole tree is then freed with its topmost menu.
            menu->addMenu(BuildPopupMenu(item, menu, fillRoomList));
        } else {
            QAction* action = menu->addAction(item.text);
            // The number travels with the action, so whoever handles the trigger can find the
            // command without comparing texts.
            action->setData(item.command);
            action->setShortcuts(item.shortcuts);
        }
    }
    return menu;
}
