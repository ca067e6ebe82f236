#pragma once

#include <QObject>

#include <vector>

class CDesignerCommands;
class CHouseModel;
class QAction;
class QWidget;

// The designer's keys in edit mode: the arrow keys move the selected actor by one pixel (by
// ten with Shift), Delete removes it, Escape clears the selection. They are shortcuts of the
// plan's window, on only in edit mode, so run mode's keys reach the plan as before.
class CDesignerKeys : public QObject
{
public:
    CDesignerKeys(CHouseModel& model, CDesignerCommands& designer, QWidget& view);

    // Switches the keys on in edit mode and off in run mode.
    void Update();
    // A press with the pointer or a new selection ends a burst of arrow keys: the next arrow
    // key starts a new undo step.
    void EndBurst() { ++m_burst; }

private:
    void Nudge(int dx, int dy);

    CHouseModel& m_model;
    CDesignerCommands& m_designer;
    QWidget& m_view;
    std::vector<QAction*> m_actions;
    int m_burst = 1;
};
