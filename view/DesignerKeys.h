#pragma once

#include <QObject>
#include <QPoint>

#include <vector>

class CDesignerCommands;
class CHouseModel;
class CPlanTransform;
class QAction;
class QPainter;
class QWidget;

// The designer's keys in edit mode: the arrow keys move the selected actor by one pixel (by
// ten with Shift), or, with nothing selected, a cross that marks where an actor inserted from
// the keyboard's menu goes; Delete removes the selection and Escape clears it. They are
// shortcuts of the plan's window, on only in edit mode, so run mode's keys reach the plan as
// before. (Selecting, the context menu and the properties by keyboard are rows of the command
// table.) Each runs the same command as the pointer does.
class CDesignerKeys : public QObject
{
public:
    CDesignerKeys(CHouseModel& model, CDesignerCommands& designer, QWidget& view);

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
    std::vector<QAction*> m_actions;
    int m_burst = 1;
    QPoint m_cursor;
    bool m_cursorPlaced = false;
    bool m_cursorShown = false;
};
