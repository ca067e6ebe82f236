#pragma once

#include <QString>

#include <vector>

class QMenu;
class QWidget;

// A menu as the resources describe it: items with their command numbers, separators and
// popups. Code builds real menus from these and finds items again by command number.
struct CMenuItemDesc
{
    int command = 0; // 0 for separators and popups
    QString text;
    bool separator = false;
    std::vector<CMenuItemDesc> popup; // non-empty for a popup
};

// The popups of menu resource id (128, 134, 135 or 161), in resource order.
const std::vector<CMenuItemDesc>& MenuResource(int id);

// A QMenu with the items of desc's popup; each action's data() holds its command number.
QMenu* BuildPopupMenu(const CMenuItemDesc& desc, QWidget* parent);
