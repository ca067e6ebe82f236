#include "view/PlanView.h"

#include "dialogs/UserPrompts.h"
#include "model/HouseModel.h"
#include "res/MenuResources.h"
#include "res/ResourceIds.h"
#include "view/HitTest.h"

#include <QAction>
#include <QMenu>
#include <QMetaMethod>

#include <memory>

namespace {

// Position of "löschen" in the actor menu: the room popups go in front of it.
constexpr int kRoomPopupPosition = 2;

} // namespace

void CPlanView::OpenContextMenu(const QPoint& point)
{
    CHouseModel& model = CHouseModel::Instance();
    CRoom* room = model.CurrentRoom();
    if (!model.IsEditMode() || !room)
        return;
    m_selectedActor = HitTest(*room, point);
    if (m_selectedActor)
        OpenActorMenu(point);
    else
        OpenEmptySpotMenu(point);
}

void CPlanView::OpenActorMenu(const QPoint& point)
{
    const auto& resource = MenuResource(IDR_OBJMENU);
    if (resource.empty())
        return;
    // Owned here; the view as parent gives the popup a window to open from.
    std::unique_ptr<QMenu> menu(BuildPopupMenu(resource.front(), this));

    CHouseModel& model = CHouseModel::Instance();
    if (model.RoomCount() > 1) {
        QAction* before = menu->actions().value(kRoomPopupPosition);
        auto* move = new QMenu(QStringLiteral("verschieben"), menu.get());
        auto* copy = new QMenu(QStringLiteral("kopieren"), menu.get());
        // Only twenty rooms have command numbers; a room beyond them would reuse the
        // numbers of other commands (room 20's move is room 0's copy), so it is not offered.
        const int rooms = qMin(model.RoomCount(), kMaxRooms);
        for (int i = 0; i < rooms; ++i) {
            if (i != model.m_currentRoom)
                move->addAction(model.Room(i).m_name)->setData(ID_MOVE_FIRST + i);
            copy->addAction(model.Room(i).m_name)->setData(ID_COPY_FIRST + i);
        }
        menu->insertMenu(before, move);
        menu->insertMenu(before, copy);
    }

    const int command = CUserPrompts::Instance().TrackMenu(*menu, mapToGlobal(point));
    menu.reset();
    if ((command >= ID_MOVE_FIRST && command <= ID_MOVE_LAST) ||
        (command >= ID_COPY_FIRST && command <= ID_COPY_LAST) || command == ID_OBJ_PICTURES ||
        command == ID_OBJ_DELETE || command == ID_OBJ_PROPERTIES)
        OnDesignerCommand(command);
}

void CPlanView::OpenEmptySpotMenu(const QPoint& point)
{
    const auto& resource = MenuResource(IDR_MAINMENU);
    if (resource.empty())
        return;
    m_pressPoint = point;
    // Owned here; the view as parent gives the popup a window to open from.
    std::unique_ptr<QMenu> menu(BuildPopupMenu(resource.front(), this));

    auto* insert = new QMenu(QStringLiteral("Objekt einfügen"), menu.get());
    insert->addAction(QStringLiteral("Schalter"))->setData(ID_INSERT_SWITCH);
    insert->addAction(QStringLiteral("Dimmer"))->setData(ID_INSERT_DIMMER);
    menu->insertMenu(menu->actions().value(0), insert);

    const int command = CUserPrompts::Instance().TrackMenu(*menu, mapToGlobal(point));
    menu.reset();
    if (command == 0)
        return;
    // This choice travels like a menu command: the frame offers it to the view first. A view
    // that no frame listens to handles it itself.
    if (isSignalConnected(QMetaMethod::fromSignal(&CPlanView::commandPosted)))
        emit commandPosted(command);
    else
        OnCommand(command);
}
