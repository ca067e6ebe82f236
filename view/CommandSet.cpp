#include "view/CommandSet.h"

#include "model/HouseModel.h"
#include "res/ResourceIds.h"

#include <QAction>
#include <QMenu>
#include <QUndoStack>

CCommandSet::CCommandSet(CHouseModel& model, const QUndoStack& history) : m_model(model), m_history(history)
{
    for (const CCommandRow& row : CommandTable()) {
        if (row.roomCount > 0)
            continue;
        auto* action = new QAction(CommandText(row.text), this);
        action->setShortcuts(row.shortcuts);
        action->setCheckable(row.checkable);
        action->setData(row.id);
        const int id = row.id;
        connect(action, &QAction::triggered, this, [this, id] { Dispatch(id); });
        m_actions.emplace(row.id, action);
    }
    UpdateStates();
}

CCommandSet::~CCommandSet() = default;

bool CCommandSet::Bind(CommandOwner owner, int id, Handler handler)
{
    const CCommandRow* row = FindCommandRow(id);
    if (!row || row->id != id || row->owner != owner || row->roomCount > 0 || m_handlers.count(id) > 0 ||
        !handler) {
        qWarning("Command %d: handler refused", id);
        return false;
    }
    m_handlers.emplace(id, std::move(handler));
    return true;
}

bool CCommandSet::BindRoomList(CommandOwner owner, int firstId, RoomHandler handler)
{
    const CCommandRow* row = FindCommandRow(firstId);
    if (!row || row->id != firstId || row->owner != owner || row->roomCount == 0 ||
        m_roomHandlers.count(firstId) > 0 || !handler) {
        qWarning("Room list %d: handler refused", firstId);
        return false;
    }
    m_roomHandlers.emplace(firstId, std::move(handler));
    return true;
}

bool CCommandSet::Dispatch(int id)
{
    const CCommandRow* row = FindCommandRow(id);
    if (!row)
        return false;
    if (row->roomCount > 0) {
        const auto found = m_roomHandlers.find(row->id);
        if (found == m_roomHandlers.end())
            return false;
        if (MayRun(*row)) {
            if (m_beforeRun)
                m_beforeRun();
            // A copy: the handler may replace the project and with it what bound it.
            const RoomHandler handler = found->second;
            handler(id - row->id);
        }
        return true;
    }
    const auto found = m_handlers.find(id);
    if (found == m_handlers.end())
        return false;
    if (MayRun(*row)) {
        if (m_beforeRun)
            m_beforeRun();
        const Handler handler = found->second;
        handler();
    }
    return true;
}

QAction* CCommandSet::Action(int id) const
{
    const auto found = m_actions.find(id);
    return found == m_actions.end() ? nullptr : found->second;
}

QList<QAction*> CCommandSet::Actions() const
{
    QList<QAction*> actions;
    for (const CCommandRow& row : CommandTable()) {
        if (QAction* action = Action(row.id))
            actions << action;
    }
    return actions;
}

std::vector<int> CCommandSet::Unbound() const
{
    std::vector<int> unbound;
    for (const CCommandRow& row : CommandTable()) {
        const bool bound =
            row.roomCount > 0 ? m_roomHandlers.count(row.id) > 0 : m_handlers.count(row.id) > 0;
        if (!bound)
            unbound.push_back(row.id);
    }
    return unbound;
}

bool CCommandSet::MayRun(const CCommandRow& row) const
{
    if (m_kiosk && row.kioskLocked)
        return false;
    const bool editMode = m_model.IsEditMode();
    switch (row.enabled) {
    case CommandEnabled::Always:
        return true;
    case CommandEnabled::EditMode:
        return editMode;
    case CommandEnabled::EditModeWithUndo:
        return editMode && m_history.canUndo();
    case CommandEnabled::EditModeWithRedo:
        return editMode && m_history.canRedo();
    case CommandEnabled::EditModeBelowMaxRooms:
        return editMode && m_model.RoomCount() < kMaxRooms;
    case CommandEnabled::EditModeWithRoom:
        return editMode && m_model.RoomCount() > 0;
    case CommandEnabled::RunMode:
        return !editMode;
    }
    return false;
}

void CCommandSet::UpdateStates()
{
    for (const CCommandRow& row : CommandTable()) {
        if (QAction* action = Action(row.id))
            action->setEnabled(MayRun(row));
    }
}

void CCommandSet::SetKiosk(bool kiosk)
{
    m_kiosk = kiosk;
    UpdateStates();
}

QMenu* CCommandSet::BuildMenu(CommandPlace place, QWidget* parent) const
{
    return Build(place, parent, false, {});
}

QMenu* CCommandSet::BuildTrackedMenu(CommandPlace place, QWidget* parent,
                                     const RoomListFiller& fillRoomList) const
{
    return Build(place, parent, true, fillRoomList);
}

QMenu* CCommandSet::Build(CommandPlace place, QWidget* parent, bool tracked,
                          const RoomListFiller& fillRoomList) const
{
    const CMenuRow* menuRow = FindMenuRow(place);
    auto* menu = new QMenu(menuRow ? CommandText(menuRow->title) : QString(), parent);
    const bool leaveOut = menuRow && menuRow->leavesOutDisabled;
    for (const CMenuRow& popup : MenuTable()) {
        if (popup.parent == place && popup.place != place)
            menu->addMenu(Build(popup.place, menu, tracked, fillRoomList));
    }
    for (const CCommandRow& row : CommandTable()) {
        if (row.place != place)
            continue;
        if (row.separatorBefore)
            menu->addSeparator();
        if (row.roomCount > 0) {
            if (!fillRoomList)
                continue;
            if (*row.text == '\0') {
                fillRoomList(row, *menu);
                continue;
            }
            auto* rooms = new QMenu(CommandText(row.text), menu);
            if (fillRoomList(row, *rooms))
                menu->addMenu(rooms);
            else
                delete rooms;
            continue;
        }
        const bool mayRun = MayRun(row);
        if (leaveOut && !mayRun)
            continue;
        if (!tracked) {
            menu->addAction(Action(row.id));
            continue;
        }
        QAction* item = menu->addAction(CommandText(row.text));
        item->setData(row.id);
        item->setEnabled(mayRun);
        // Shown beside the item only: the keys themselves belong to the command's own action.
        item->setShortcuts(row.shortcuts);
        item->setShortcutContext(Qt::WidgetShortcut);
    }
    return menu;
}
