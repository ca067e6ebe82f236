#pragma once

#include <QPoint>

#include <functional>
#include <memory>

class CActor;
class CCommandSet;
class CRoom;
class QUndoCommand;
struct CEditTarget;
class CDimmerControls;
class CHouseModel;
class CProjectDocument;
class QDialog;
class CPlanTransform;
class QPainter;
class QWidget;

// The designer's commands on the plan in edit mode: the context menus a tap-and-hold opens
// (on an actor: properties, pictures, move, copy, delete; on an empty spot: insert a switch
// or a dimmer, room properties) and adding a room. Each changes the house model and the
// project document together, as a command on the document's history, so it can be undone;
// the dialogs work on copies.
class CDesignerCommands
{
public:
    // view: the plan, which parents the menus and dialogs. changed: called after every
    // change of the project (a command, its undo or redo), so the plan drops what pointed
    // into the old shape and repaints.
    CDesignerCommands(CHouseModel& model, CProjectDocument& document, QWidget& view,
                      std::function<void()> changed);

    // Binds the context menus' commands; the actor menu's choice is dispatched there too.
    void BindCommands(CCommandSet& commands);

    // The context menu of a tap-and-hold at a plan point (edit mode, at least one room).
    // The actor menu's choice is acted on at once; the empty-spot menu's choice is returned,
    // to travel like a menu command (0 when nothing was chosen there).
    int OpenContextMenu(const QPoint& point) { return OpenContextMenu(point, point); }
    // The same for a plan point (frame pixels) shown at viewPoint, where the menu opens.
    int OpenContextMenu(const QPoint& point, const QPoint& viewPoint);
    // The context menu the keyboard opens: the selected actor's, or, with nothing selected, the
    // empty spot's for an actor inserted at insertPoint (frame pixels). It opens at viewPoint
    // and returns as OpenContextMenu does.
    int OpenKeyboardMenu(const QPoint& insertPoint, const QPoint& viewPoint);

    // "löschen" of the actor menu, and the Delete key: the selected actor goes.
    void DeleteSelectedActor();
    // "Raum Hinzufügen" and "Raum löschen" (the shown room) of the room menu.
    void AddRoom();
    void DeleteRoom();
    // "Alle Objekte in den Plan holen": every actor of every room that stands partly or wholly
    // outside the plan is put just inside it, as one step.
    void FetchAllIntoPlan();

    // Moves actor by (dx, dy), stopped at the plan's edges; moves with the same non-zero
    // burst become one step.
    void MoveActorBy(const std::shared_ptr<CActor>& actor, int dx, int dy, int burst);
    // A drag has ended: the actor's move from where it started is one step.
    void FinishDrag(const std::shared_ptr<CActor>& actor, const QPoint& from);
    // Where an actor moved from a position to another may go: its box stays inside the plan,
    // except that one already outside is not pulled in and goes no further out.
    QPoint ClampToPlan(const QPoint& position, const QPoint& from) const;

    // The selected actor when it is still on the current room, else null.
    std::shared_ptr<CActor> SelectedOnCurrentRoom() const;
    // The frame around the selected actor, in edit mode.
    void DrawSelection(QPainter& painter, const CPlanTransform& transform) const;

    // The selection: the actor under the latest press, or the one the keys went to, which the
    // actor commands act on. This is its only place.
    std::shared_ptr<CActor> SelectedActor() const { return m_selectedActor; }
    void Select(std::shared_ptr<CActor> actor) { m_selectedActor = std::move(actor); }

    // Where the latest tap-and-hold on an empty spot was: an inserted actor goes there.
    QPoint m_pressPoint;

private:
    void OpenActorMenu(const QPoint& viewPoint);
    int OpenEmptySpotMenu(const QPoint& point, const QPoint& viewPoint);
    void EditActorProperties();
    void EditActorPictures();
    void MoveSelectedActor(int room);
    void CopySelectedActor(int room);
    void EditRoomProperties();
    void InsertActor(int command);
    // Runs a dialog over the plan; true when it ended with OK.
    bool Accepted(QDialog& dialog);
    void Push(QUndoCommand* command);
    CEditTarget Target() const;
    std::shared_ptr<CRoom> CurrentRoomShared() const;

    CHouseModel& m_model;
    CProjectDocument& m_document;
    QWidget& m_view;
    std::function<void()> m_changed;
    std::shared_ptr<CActor> m_selectedActor;
    CCommandSet* m_commands = nullptr;
};
