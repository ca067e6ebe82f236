#pragma once

#include "res/CommandTable.h"

#include <QObject>

#include <functional>
#include <map>
#include <vector>

class CHouseModel;
class QAction;
class QMenu;
class QUndoStack;
class QWidget;

// The program's commands as QActions, one made once for each row of the command table, and
// the one handler each command runs. An owner binds its handlers; a command's number, its
// action's trigger, its keys and a tracked menu's choice all reach that handler through
// Dispatch, which first asks the row's conditions and the kiosk lock.
class CCommandSet : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<void()>;
    // A room list's handler gets the room's index.
    using RoomHandler = std::function<void(int room)>;
    // Fills a room list into a menu; false leaves it out (a popup of its own is then not
    // added).
    using RoomListFiller = std::function<bool(const CCommandRow& list, QMenu& into)>;

    // The conditions of the rows are read from the model and the project's history.
    CCommandSet(CHouseModel& model, const QUndoStack& history);
    ~CCommandSet() override;

    // Binds the handler of command id. Refused (false) when the row is not owner's, is a room
    // list, or has a handler already: a command runs one handler, bound by its owner.
    bool Bind(CommandOwner owner, int id, Handler handler);
    bool BindRoomList(CommandOwner owner, int firstId, RoomHandler handler);

    // Runs the handler of command id (for a room list, of the room it numbers) when the
    // command may run now. True when it is a command with a handler, whether or not its
    // conditions or the kiosk let it run; false for any other number.
    bool Dispatch(int id);

    // The command's action, or null for a room list or a number without a row.
    QAction* Action(int id) const;
    // Every command's action, in table order: what a window adds for the keys to work.
    QList<QAction*> Actions() const;
    // The numbers of the rows nobody bound.
    std::vector<int> Unbound() const;

    // True when the row's conditions and the kiosk let it run now.
    bool MayRun(const CCommandRow& row) const;
    // Greys out every action that may not run now (its keys then do nothing either).
    void UpdateStates();

    // Runs before every handler that may run: what must end before any command (a drag).
    void SetBeforeRun(Handler before) { m_beforeRun = std::move(before); }

    // A wall panel's kiosk: the rows marked locked do nothing.
    void SetKiosk(bool kiosk);
    bool IsKiosk() const { return m_kiosk; }

    // The menu at place with the commands' own actions in it: for menus that stay, such as
    // the menu bar's popups.
    QMenu* BuildMenu(CommandPlace place, QWidget* parent) const;
    // A menu for one tracked showing: items of its own whose data() is the command number, as
    // CUserPrompts::TrackMenu returns it; the choice goes to Dispatch.
    QMenu* BuildTrackedMenu(CommandPlace place, QWidget* parent,
                            const RoomListFiller& fillRoomList = {}) const;

private:
    QMenu* Build(CommandPlace place, QWidget* parent, bool tracked, const RoomListFiller& fillRoomList) const;

    CHouseModel& m_model;
    const QUndoStack& m_history;
    bool m_kiosk = false;
    std::map<int, QAction*> m_actions;
    std::map<int, Handler> m_handlers;
    std::map<int, RoomHandler> m_roomHandlers;
    Handler m_beforeRun;
};
