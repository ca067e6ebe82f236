#pragma once

#include <QObject>
#include <QPoint>

#include <functional>
#include <vector>

class CDesignerCommands;
class CHouseModel;
class CPlanTransform;
class QAction;
class QPainter;
class QWidget;

// The designer's keys in edit mode, so that a room can be built without a pointer: the arrow
// keys move the selected actor by one pixel (by ten with Shift), or, with nothing selected, a
// cross that marks where an inserted actor goes; Ctrl and an arrow key select the next or the
// previous actor in reading order (as Tab does); Enter opens the selected actor's properties;
// the Menu key and Shift+F10 open the context menu of the selection, or of the cross; Delete
// removes the selection and Escape clears it. They are shortcuts of the plan's window, on only
// in edit mode, so run mode's keys reach the plan as before. Each runs the same command as
// the pointer does.
class CDesignerKeys : public QObject
{
public:
    // What the keys ask of the plan: select the actor step places on in reading order, open
    // the context menu where the keyboard is.
    struct CPlanHooks
    {
        std::function<void(int step)> selectStep;
        std::function<void()> openMenu;
    };

    CDesignerKeys(CHouseModel& model, CDesignerCommands& designer, QWidget& view, CPlanHooks hooks);

    // Switches the keys on in edit mode and off in run mode.
    void Update();
    // A press with the pointer or a new selection ends a burst of arrow keys: the next arrow
    // key starts a new undo step.
    void EndBurst() { ++m_burst; }

    // Where the cross stands (frame pixels), and whether it is shown: once an arrow key moved
    // it with nothing selected, until a press of the pointer.
    QPoint InsertPoint() const { return m_cursor; }
    bool IsCursorShown() const { return m_cursorShown; }
    void ShowCursor(bool shown);
    void DrawCursor(QPainter& painter, const CPlanTransform& transform) const;

private:
    void Arrow(int dx, int dy, bool large);
    void MoveCursor(int dx, int dy);

    CHouseModel& m_model;
    CDesignerCommands& m_designer;
    QWidget& m_view;
    CPlanHooks m_hooks;
    std::vector<QAction*> m_actions;
    int m_burst = 1;
    QPoint m_cursor;
    bool m_cursorPlaced = false;
    bool m_cursorShown = false;
};
