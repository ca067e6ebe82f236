#pragma once

#include <QPoint>

#include <functional>
#include <memory>

class CActor;
class CDimmerControls;
class CHouseModel;
class CProjectDocument;
class QDialog;
class QWidget;

// The designer's commands on the plan in edit mode: the context menus a tap-and-hold opens
// (on an actor: properties, pictures, move, copy, delete; on an empty spot: insert a switch
// or a dimmer, room properties) and adding a room. Each changes the house model and the
// project document together; the dialogs work on copies.
class CDesignerCommands
{
public:
    // view: the plan, which parents the menus and dialogs. changed: called after every
    // change of the project, so the plan drops what pointed into the old shape and repaints.
    CDesignerCommands(CHouseModel& model, CProjectDocument& document, QWidget& view,
                      std::function<void()> changed);

    // A command by its number; true when it is one of the designer's.
    bool OnCommand(int id);

    // The context menu of a tap-and-hold at a client point (edit mode, at least one room).
    // The actor menu's choice is acted on at once; the empty-spot menu's choice is returned,
    // to travel like a menu command (0 when nothing was chosen there).
    int OpenContextMenu(const QPoint& point);

    // "Raum Hinzufügen" of the room menu.
    void AddRoom();

    // The actor under the latest press, which the actor commands act on.
    std::shared_ptr<CActor> m_selectedActor;
    // Where the latest tap-and-hold on an empty spot was: an inserted actor goes there.
    QPoint m_pressPoint;

private:
    void OpenActorMenu(const QPoint& point);
    int OpenEmptySpotMenu(const QPoint& point);
    void EditActorProperties();
    void EditActorPictures();
    void DeleteSelectedActor();
    void MoveSelectedActor(int room);
    void CopySelectedActor(int room);
    void EditRoomProperties();
    void InsertActor(int command);
    // The selected actor when it is still on the current room, else null.
    std::shared_ptr<CActor> SelectedOnCurrentRoom() const;
    // Runs a dialog over the plan; true when it ended with OK.
    bool Accepted(QDialog& dialog);

    CHouseModel& m_model;
    CProjectDocument& m_document;
    QWidget& m_view;
    std::function<void()> m_changed;
};
