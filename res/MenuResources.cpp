#include "res/MenuResources.h"

#include "res/ResourceIds.h"

#include <QAction>
#include <QMenu>

namespace {

CMenuItemDesc Item(int command, const QString& text)
{
    return CMenuItemDesc{command, text, false, {}};
}

CMenuItemDesc Separator()
{
    return CMenuItemDesc{0, QString(), true, {}};
}

CMenuItemDesc Popup(const QString& text, std::vector<CMenuItemDesc> items)
{
    return CMenuItemDesc{0, text, false, std::move(items)};
}

std::vector<CMenuItemDesc> NumberedItems(int first, const char* prefix)
{
    std::vector<CMenuItemDesc> items;
    for (int i = 0; i < 20; ++i)
        items.push_back(Item(first + i, QString::fromLatin1(prefix) + QString::number(i)));
    return items;
}

std::vector<CMenuItemDesc> MainMenu()
{
    return {
        Popup(QStringLiteral("Datei"),
              {Item(ID_FILE_OPEN, QStringLiteral("Öffnen")), Item(ID_FILE_SAVE, QStringLiteral("Speichern")),
               Item(ID_FILE_SAVE_AS, QStringLiteral("Speichern unter")), Separator(),
               Item(ID_FILE_EXIT, QStringLiteral("Beenden"))}),
        Popup(QStringLiteral("Bearbeiten"), {Item(ID_EDIT_MODE, QStringLiteral("Editiermodus"))}),
        Popup(QStringLiteral("Extras"), {Item(ID_APP_ABOUT, QStringLiteral("Über QuorvelMobile...")),
                                         Item(ID_SETTINGS, QStringLiteral("Einstellungen"))}),
    };
}

std::vector<CMenuItemDesc> ObjectMenu()
{
    return {
        Popup(QStringLiteral("OBJMENU"), {Item(ID_OBJ_PROPERTIES, QStringLiteral("Eigenschaften")),
                                          Item(ID_OBJ_PICTURES, QStringLiteral("Ansicht")),
                                          Item(ID_OBJ_DELETE, QStringLiteral("löschen"))}),
        Popup(QStringLiteral("MoveIDs"), NumberedItems(ID_MOVE_FIRST, "move_")),
        Popup(QStringLiteral("CopyIDs"), NumberedItems(ID_COPY_FIRST, "copy_")),
    };
}

std::vector<CMenuItemDesc> EmptySpotMenu()
{
    return {
        Popup(QStringLiteral("main"),
              {Separator(), Item(ID_ROOM_PROPERTIES, QStringLiteral("Eigenschaften"))}),
        Popup(QStringLiteral("insertIDs"), {Item(ID_INSERT_SWITCH, QStringLiteral("schalter")),
                                            Item(ID_INSERT_DIMMER, QStringLiteral("dimmer"))}),
    };
}

std::vector<CMenuItemDesc> RoomMenu()
{
    return {
        Popup(QStringLiteral("viewsMenu"), {Separator()}),
        Popup(QStringLiteral("menuIDs"), NumberedItems(ID_VIEW_FIRST, "view")),
    };
}

} // namespace

const std::vector<CMenuItemDesc>& MenuResource(int id)
{
    static const std::vector<CMenuItemDesc> kMain = MainMenu();
    static const std::vector<CMenuItemDesc> kObject = ObjectMenu();
    static const std::vector<CMenuItemDesc> kEmptySpot = EmptySpotMenu();
    static const std::vector<CMenuItemDesc> kRooms = RoomMenu();
    static const std::vector<CMenuItemDesc> kNone;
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

QMenu* BuildPopupMenu(const CMenuItemDesc& desc, QWidget* parent)
{
    auto* menu = new QMenu(desc.text, parent);
    for (const CMenuItemDesc& item : desc.popup) {
        if (item.separator) {
            menu->addSeparator();
        } else if (!item.popup.empty()) {
            menu->addMenu(BuildPopupMenu(item, menu));
        } else {
            QAction* action = menu->addAction(item.text);
            action->setData(item.command);
        }
    }
    return menu;
}
