#include "view/DesignerCommands.h"

#include "dialogs/UserPrompts.h"
#include "model/HouseModel.h"
#include "res/ResourceIds.h"
#include "view/CommandSet.h"
#include "view/HitTest.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include <memory>

int CDesignerCommands::OpenContextMenu(const QPoint& point, const QPoint& viewPoint)
{
    CRoom* room = m_model.CurrentRoom();
    if (!m_model.IsEditMode() || !room)
        return 0;
    m_selectedActor = HitTest(*room, point);
    if (!m_selectedActor)
        return OpenEmptySpotMenu(point, viewPoint);
    OpenActorMenu(viewPoint);
    return 0;
}

int CDesignerCommands::OpenKeyboardMenu(const QPoint& insertPoint, const QPoint& viewPoint)
{
    if (!m_model.IsEditMode() || !m_model.CurrentRoom())
        return 0;
    if (!SelectedOnCurrentRoom())
        return OpenEmptySpotMenu(insertPoint, viewPoint);
    OpenActorMenu(viewPoint);
    return 0;
}

void CDesignerCommands::OpenActorMenu(const QPoint& viewPoint)
{
    // With one room there is nowhere to move to or copy to. Only twenty rooms have command
    // numbers; a room beyond them would reuse the numbers of other commands (room 20's move is
    // room 0's copy), so it is not offered.
    const int rooms = m_model.RoomCount() > 1 ? qMin(m_model.RoomCount(), kMaxRooms) : 0;
    const auto fillRooms = [this, rooms](const CCommandRow& list, QMenu& into) {
        for (int i = 0; i < rooms; ++i) {
            if (list.id == ID_MOVE_FIRST && i == m_model.m_currentRoom)
                continue;
            into.addAction(m_model.Room(i).m_name)->setData(list.id + i);
        }
        return rooms > 0;
    };
    // Owned here; the plan as parent gives the popup a window to open from.
    std::unique_ptr<QMenu> menu(m_commands->BuildTrackedMenu(CommandPlace::ActorMenu, &m_view, fillRooms));
    const int command = CUserPrompts::Instance().TrackMenu(*menu, m_view.mapToGlobal(viewPoint));
    menu.reset();
    // Only this menu's own commands: the number of anything else is no answer of it.
    const CCommandRow* row = FindCommandRow(command);
    if (row && row->place == CommandPlace::ActorMenu)
        m_commands->Dispatch(command);
}

int CDesignerCommands::OpenEmptySpotMenu(const QPoint& point, const QPoint& viewPoint)
{
    m_pressPoint = point;
    // Owned here; the plan as parent gives the popup a window to open from.
    std::unique_ptr<QMenu> menu(m_commands->BuildTrackedMenu(CommandPlace::EmptySpotMenu, &m_view));
    return CUserPrompts::Instance().TrackMenu(*menu, m_view.mapToGlobal(viewPoint));
}
