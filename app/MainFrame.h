#pragma once

#include <QMainWindow>

class CPlanApp;
class CPlanView;
class QAction;

// The program's one top-level window: the plan view fills it below the menu bar of menu 128.
// Commands travel by number: the view is offered each first, then the frame (edit mode), then
// the application object (about, settings, help).
class CMainFrame : public QMainWindow
{
    Q_OBJECT

public:
    // app may be null (a frame on its own, without the "Extras" commands).
    explicit CMainFrame(CPlanApp* app = nullptr);
    ~CMainFrame() override;

    // Routes command id; true when someone handled it.
    bool RouteCommand(int id);

    CPlanView& View() const { return *m_view; }
    // The menu bar's item for command id, or null.
    QAction* CommandAction(int id) const;

    // "Editiermodus": switches between run mode and edit mode.
    void OnEditMode();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenuBar();

    CPlanApp* m_app;
    CPlanView* m_view;
    QAction* m_editModeAction = nullptr;
};
