#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QWidget>

#include "view/PlanTransform.h"

#include <functional>
#include <memory>
#include <vector>

class CActor;
class CCommandSet;
class CDesignerCommands;
class CDesignerKeys;
class CDimmerControls;
class CDragGuard;
class CHouseModel;
class CPictureCache;
class CPlanAnnouncer;
class CPlanBackgrounds;
class CPlanDrag;
class CPlanLayer;
class CProjectDocument;
class CRoom;
class CTapHoldRecognizer;
class CRoomSync;
class QPainter;
class QTimer;

// The plan: draws the current room and turns presses into actions. In run mode a tap toggles
// a switch or shows a dimmer's controls; in edit mode a press drags an actor and a
// tap-and-hold opens the designer's context menus. The designer's commands and the dimmer
// controls are collaborators of their own, which the plan owns.
class CPlanView : public QWidget
{
    Q_OBJECT

public:
    // commands: the window's commands, into which the plan binds the designer's and the room
    // menu's handlers; without one (a plan on its own) the plan keeps a set of its own.
    CPlanView(CHouseModel& model, CProjectDocument& document, QWidget* parent = nullptr,
              CCommandSet* commands = nullptr);
    ~CPlanView() override;

    // The commands the plan's menus dispatch their choices to.
    CCommandSet& Commands() const { return *m_commands; }

    // After a switch between run mode and edit mode: the designer's keys follow it.
    void EditModeChanged();

    // Asks for a repaint of what changed in the room's actors (a state, a status, a picture)
    // since the plan last showed them; safe to call from any thread.
    void RequestRedraw();
    // Brings the composed plan up to date with the model and returns the part of the view whose
    // pixels changed; a paint of that part shows them.
    QRegion SyncPlanLayer();
    // After the project changed under the plan (a load, a designer command): takes away the
    // controls of dimmers no longer shown and repaints.
    void ProjectChanged();

    // The plan as a panel left alone shows it: its first room, every dimmer's controls closed.
    void ShowHome();

    // "Plan an Fenster anpassen": the plan frame scaled to the window (on), or one frame pixel
    // per view pixel as the handheld draws it (off).
    void SetFitToWindow(bool fit);
    bool IsFitToWindow() const { return m_fitToWindow; }
    // Where the plan frame lies in the view now.
    CPlanTransform Transform() const;

    // The actor the keyboard is on, if any: in run mode the one the keys walked to (its frame
    // shows once a key moved it), in edit mode the selection.
    std::shared_ptr<CActor> FocusedActor() const;
    // Whether the keys come to the plan.
    bool HasKeyboard() const;
    // The shown room's actors in reading order (top to bottom, then left to right).
    std::vector<std::shared_ptr<CActor>> ReadingOrder() const;

    CHouseModel& Model() const { return m_model; }
    CDimmerControls& DimmerControls() const { return *m_dimmerControls; }
    CDesignerCommands& Designer() const { return *m_designer; }
    // The keyboard's cross in edit mode: where an actor inserted from its menu goes (frame
    // pixels), and whether it shows.
    QPoint InsertPoint() const;
    bool IsInsertCrossShown() const;
    // What a tap does to an actor of the shown room (in edit mode: select it), what "+" and "-"
    // do to a dimmer, and a level chosen for it: the ways in of assistive technology too.
    void PressActor(const std::shared_ptr<CActor>& actor);
    void StepDimmer(const std::shared_ptr<CActor>& actor, int step);
    void SetDimmerLevel(const std::shared_ptr<CActor>& actor, int level);

    CPlanBackgrounds& Backgrounds() const { return *m_backgrounds; }
    // Whether a press in edit mode holds an actor that follows the pointer.
    bool IsDragging() const;
    // Ends a drag under way as one undoable move, before anything else changes the project or
    // what the plan shows.
    void EndDrag();
    // The room-menu marker, built-in bitmap 163; loaded on the first paint unless set before.
    QImage m_marker;

signals:
    // A choice of a menu tracked in normal mode; the frame runs it like a menu command.
    void commandPosted(int id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // The right button already is the hold; the desktop's context-menu event must not travel
    // on to the frame.
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // ---- Painting (PlanViewPaint.cpp) ----
    // Updates the part of the plan the model changed since the last paint.
    void RedrawChanged();

    void DrawFocusFrame(const CPlanTransform& transform, QPainter& painter);

    // ---- The keyboard in run mode (PlanViewKeys.cpp) ----
    // Moves the focus (in edit mode the selection) by step places in reading order; true when
    // there was an actor to go to.
    bool MoveFocus(int step);
    // Tells assistive technology that the keyboard is on another actor.
    void AnnounceFocus();
    // The Menu key or Shift+F10 in edit mode: the selection's context menu at the actor, or the
    // empty-spot menu at the keyboard's cross.
    void OpenKeyboardMenu();
    // A choice of the empty-spot menu travels like a menu command.
    void PostMenuCommand(int command);
    // Tells assistive technology what changed on the plan since it was last told.
    void Announce();
    bool IsShownActor(const std::shared_ptr<CActor>& actor) const;

    // ---- Touch input and the room menu (PlanViewInput.cpp) ----
    // A tap on an actor in run mode: a switch is sent, a dimmer's controls show or hide.
    void TapActor(const std::shared_ptr<CActor>& actor);
    // A press once the tap-and-hold recogniser has decided whether it was held; view points,
    // which these map into the plan frame.
    void HandlePress(const QPoint& point, bool hold);
    void HandleMove(const QPoint& point);
    // The menu of an actor held down in run mode: "Ein", "Aus", a dimmer's remembered level.
    void OpenSendMenu(const std::shared_ptr<CActor>& actor, const QPoint& point);
    // Sends the selected actor the value of its send choice number choice (SendChoices).
    void SendSelected(size_t choice);
    // "Raum abgleichen".
    void SyncShownRoom();
    // The designer's context menu of a hold in edit mode.
    void OpenContextMenu(const QPoint& point);
    void StartDrag(const std::shared_ptr<CActor>& actor, const QPoint& framePoint);
    // Escape during a drag: the actor goes back to where the press found it.
    void CancelDrag();
    // The plan lost the keyboard or the screen in the middle of a press.
    void InterruptPress();
    // The geometry changed: shown dimmer controls follow their pictures.
    void PlanGeometryChanged();
    // True when a room was chosen or added; false when the menu was dismissed.
    bool RunRoomMenu(const QPoint& point);
    void SwitchToRoom(int index);
    void AddRoomFromMenu();
    void DeleteRoomFromMenu();
    // Runs change, which may show another room: the controls of the room shown before go,
    // those of the room shown after come back.
    void ChangeShownRoom(const std::function<void()>& change);

    void BindCommands();

    CHouseModel& m_model;
    // Only for a plan on its own; m_commands points at it then.
    std::unique_ptr<CCommandSet> m_ownCommands;
    CCommandSet* m_commands;
    bool m_fitToWindow = true;
    std::weak_ptr<CActor> m_focusedActor;
    // The focus frame is drawn only once a key was used, so a plan that is only touched looks
    // as it always did.
    bool m_keyboardUsed = false;
    std::unique_ptr<CDimmerControls> m_dimmerControls;
    std::unique_ptr<CDesignerCommands> m_designer;
    // A child object of the plan.
    CDesignerKeys* m_designerKeys = nullptr;
    // The rooms' backgrounds prepared for the plan's size on screen, by a thread of their own.
    std::unique_ptr<CPlanBackgrounds> m_backgrounds;
    // Keyed pictures and labels, and the room composed from them; made on the first paint.
    std::unique_ptr<CPictureCache> m_pictureCache;
    std::unique_ptr<CPlanLayer> m_layer;
    // A window being resized: a step that follows the one before within a moment shows the last
    // composition stretched to the new size, and the plan is composed at its new size once the
    // steps pause (m_resizeSettle). A single resize is composed at once.
    bool m_liveResize = false;
    QElapsedTimer m_sinceResize;
    QTimer* m_resizeSettle = nullptr;
    // Made on the first press.
    std::unique_ptr<CTapHoldRecognizer> m_holdRecognizer;
    // The actor a press in edit mode grabbed, while the press lasts, and what ends it when
    // something interrupts the press.
    std::unique_ptr<CPlanDrag> m_drag;
    std::unique_ptr<CDragGuard> m_dragGuard;
    std::unique_ptr<CPlanAnnouncer> m_announcer;
    // Made on the first "Raum abgleichen"; feeds the rest of a room the ring could not take.
    std::unique_ptr<CRoomSync> m_roomSync;

    // Lets the designer tests open the context menus without a real tap-and-hold.
    friend struct CDesignerCommandsAccess;
};
