#include "view/DesignerCommands.h"

#include "dialogs/UserPrompts.h"
#include "model/HouseModel.h"
#include "res/MenuResources.h"
#include "res/ResourceIds.h"
#include "view/HitTest.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include <memory>

namespace {

// Position of "löschen" in the actor menu: the room popups go in front of it.
constexpr int kRoomPopupPosition = 2;

bool IsActorMenuCommand(int command)
{
    return (command >= ID_MOVE_FIRST && command <= ID_MOVE_LAST) ||
           (command >= ID_COPY_FIRST && command <= ID_COPY_LAST) || command == ID_OBJ_PICTURES ||
           command == ID_OBJ_DELETE || command == ID_OBJ_PROPERTIES;
}

} // namespace

int CDesignerCommands::OpenContextMenu(const QPoint& point)
{
    CRoom* room = m_model.CurrentRoom();
    if (!m_model.IsEditMode() || !room)
        return 0;
    m_selectedActor = HitTest(*room, point);
    if (!m_selectedActor)
        return OpenEmptySpotMenu(point);
    OpenActorMenu(point);
    return 0;
}

void CDesignerCommands::OpenActorMenu(const QPoint& point)
{
    const auto& resource = MenuResource(IDR_OBJMENU);
    if (resource.empty())
        return;
    // Owned here; the plan as parent gives the popup a window to open from.
    std::unique_ptr<QMenu> menu(BuildPopupMenu(resource.front(), &m_view));

    if (m_model.RoomCount() > 1) {
        QAction* before = menu->actions().value(kRoomPopupPosition);
        auto* move = new QMenu(QStringLiteral("verschieben"), menu.get());
        auto* copy = new QMenu(QStringLiteral("kopieren"), menu.get());
        // Only twenty rooms have command numbers; a room beyond them would reuse the
        // numbers of other commands (room 20's move is room 0's copy), so it is not offered.
        const int rooms = qMin(m_model.RoomCount(), kMaxRooms);
        for (int i = 0; i < rooms; ++i) {
            if (i != m_model.m_currentRoom)
                move->addAction(m_model.Room(i).m_name)->setData(ID_MOVE_FIRST + i);
            copy->addAction(m_model.Room(i).m_name)->setData(ID_COPY_FIRST + i);
        }
        menu->insertMenu(before, move);
        menu->insertMenu(before, copy);
    }

    const int command = CUserPrompts::Instance().TrackMenu(*menu, m_view.mapToGlobal(point));
    menu.reset();
    if (IsActorMenuCommand(command))
        OnCommand(command);
}

int CDesignerCommands::OpenEmptySpotMenu(const QPoint& point)
{
    const auto& resource = MenuResource(IDR_MAINMENU);
    if (resource.empty())
        return 0;
    m_pressPoint = point;
    // Owned here; the plan as parent gives the popup a window to open from.
    std::unique_ptr<QMenu> menu(BuildPopupMenu(resource.front(), &m_view));

    auto* insert = new QMenu(QStringLiteral("Objekt einfügen"), menu.get());
    insert->addAction(QStringLiteral("Schalter"))->setData(ID_INSERT_SWITCH);
    insert->addAction(QStringLiteral("Dimmer"))->setData(ID_INSERT_DIMMER);
    menu->insertMenu(menu->actions().value(0), insert);

    return CUserPrompts::Instance().TrackMenu(*menu, m_view.mapToGlobal(point));
}
