#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

#include <functional>
#include <vector>

class QMenu;
class QWidget;

// A menu as the resources describe it: items with their command numbers, separators, popups,
// and lists that hold one item per room of the project when the menu opens. Code builds the
// real menus from these; every text a menu shows stands here.
struct CMenuItemDesc
{
    int command = 0; // 0 for separators, popups and room lists
    QString text;
    bool separator = false;
    std::vector<CMenuItemDesc> popup; // non-empty for a popup
    // For a room list: the command of room 0; room i is roomCommands + i. A room list with a
    // text is a popup of its own, one without stands among its menu's items.
    int roomCommands = 0;
    // The item's keyboard shortcuts, the first one shown in the menu.
    QList<QKeySequence> shortcuts;
};

// Menu resource id: 128 (the menu bar: its items are the popups "Datei", "Bearbeiten",
// "Extras"), 134 (an actor's context menu), 135 (the context menu of an empty spot) or 161
// (the room menu). Empty for any other number.
const CMenuItemDesc& MenuResource(int id);

// Fills a room list into menu; false leaves it out (a popup of its own is then not added).
using CRoomListFiller = std::function<bool(const CMenuItemDesc& list, QMenu& menu)>;

// A QMenu with the items of desc's popup; each action's data() holds its command number.
QMenu* BuildPopupMenu(const CMenuItemDesc& desc, QWidget* parent, const CRoomListFiller& fillRoomList = {});
