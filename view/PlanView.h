#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

#include <memory>

class CActor;
class CRoom;
class CSendWorker;
class TiXmlDocument;

// The plan: draws the current room, turns presses into actions, and carries the file and
// designer commands. It owns the project document and the worker thread.
class CPlanView : public QWidget
{
    Q_OBJECT

public:
    explicit CPlanView(QWidget* parent = nullptr);
    ~CPlanView() override;

    // A command by its number; true when the view handled it (the frame routes the rest).
    bool OnCommand(int id);

    // Asks for a repaint of the whole plan; safe to call from any thread.
    void RequestRedraw();

    // A dimmer's slider or "+"/"-" buttons beside its picture.
    void ShowDimmerControls(CActor& actor);
    void HideDimmerControls(CActor& actor);

    std::unique_ptr<TiXmlDocument> m_document;
    std::unique_ptr<CSendWorker> m_worker;
    std::shared_ptr<CActor> m_selectedActor;
    QPoint m_pressPoint;
    QImage m_marker;

signals:
    // A choice of a menu tracked in normal mode; the frame routes it like a menu command.
    void commandPosted(int id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // ---- Painting (PlanViewPaint.cpp) ----
    void DrawRoom(CRoom& room, class QPainter& painter);
    // Scaled background, keyed pictures, labels and the back buffer's pixels; made on the
    // first paint.
    std::shared_ptr<class CPictureCache> m_pictureCache;

    // ---- Touch input and the room menu (PlanViewInput.cpp) ----
    // A press once the tap-and-hold recogniser has decided whether it was held.
    void HandlePress(const QPoint& point, bool hold);
    void HandleMove(const QPoint& point);
    // True when a room was chosen or added; false when the menu was dismissed.
    bool RunRoomMenu(const QPoint& point);
    void SwitchToRoom(int index);
    void AddRoomFromMenu();
    // Made on the first press.
    std::shared_ptr<class CTapHoldRecognizer> m_holdRecognizer;
    // The right button already is the hold; the desktop's context-menu event must not
    // travel on to the frame.
    void contextMenuEvent(class QContextMenuEvent* event) override;
    // Dimmer controls (PlanViewDimmers.cpp).
    // The controls of every actor of a room whose controls are meant to be shown.
    void HideRoomDimmerControls(CRoom& room);
    void ShowRoomDimmerControls(CRoom& room);
    // Controls whose dimmer was deleted or moved out of the shown room since they were shown.
    QList<QWidget*> StrayDimmerControls() const;
    void DropStrayDimmerControls();
    // Puts shown controls beside their dimmer's picture again.
    void PlaceDimmerControls(CActor& actor);

    // ---- File commands (PlanViewFileCommands.cpp) ----
public:
    // The question of "Beenden" (save the changes?) and the save it may lead to, once per
    // exit: the main window's close runs it too, so no way out loses changes unasked.
    void PrepareExit();

private:
    void StartupLoad();
    bool OnFileCommand(int id);
    void OnFileOpen();
    bool OnFileSave();
    bool OnFileSaveAs();
    void OnFileExit();
    bool SaveTo(const QString& path);
    bool m_exitPrepared = false;

    // ---- Designer commands (PlanViewCommands.cpp) and context menus (ContextMenus.cpp) ----
    bool OnDesignerCommand(int id);
    // The context menu of a tap-and-hold in edit mode at a client point.
    void OpenContextMenu(const QPoint& point);
    void OpenActorMenu(const QPoint& point);
    void OpenEmptySpotMenu(const QPoint& point);
    void EditActorProperties();
    void EditActorPictures();
    void DeleteSelectedActor();
    void MoveSelectedActor(int room);
    void CopySelectedActor(int room);
    void EditRoomProperties();
    void InsertActor(int command);
    // Lets the designer tests open the context menus without a real tap-and-hold.
    friend struct CDesignerCommandsAccess;
};
