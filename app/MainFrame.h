#pragma once

#include <QMainWindow>

#include <memory>

class CEditMenu;
class CFileCommands;
class CHouseModel;
class CPlanApp;
class CPlanView;
class CProjectDocument;
class CScreenCommands;
class QAction;

// The program's one top-level window: the plan view fills it below the menu bar of menu 128.
// Commands travel by number: the view is offered each first, then the file commands, then the
// frame itself (edit mode), then the application object (about, settings, help).
class CMainFrame : public QMainWindow
{
    Q_OBJECT

public:
    // app may be null (a frame on its own, without the "Extras" commands).
    CMainFrame(CHouseModel& model, CProjectDocument& document, CPlanApp* app = nullptr);
    ~CMainFrame() override;

    // Routes command id; true when someone handled it.
    bool RouteCommand(int id);

    CPlanView& View() const { return *m_view; }
    CFileCommands& FileCommands() const { return *m_fileCommands; }
    // The menu bar's item for command id, or null.
    QAction* CommandAction(int id) const;

    // "Editiermodus": switches between run mode and edit mode.
    void OnEditMode();

    // A size that gives the plan its frame's pixels: what a new window starts at.
    void FitWindowToPlan();

    // ---- The window on its screen (MainFrameScreen.cpp) ----
    // The title names demo mode while no gateway is proven.
    void UpdateTitle();
    // A wall panel's kiosk: full screen without the menu bar, the designer and the file
    // commands locked away; only Ctrl+Alt+Q closes it.
    void SetKiosk(bool kiosk);
    bool IsKiosk() const { return m_kiosk; }
    CScreenCommands& ScreenCommands() const { return *m_screenCommands; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenuBar();
    // The check marks and enabled states of the menu bar, as the model and the plan are now.
    void UpdateMenuStates();
    // The keys that work without the menu bar: F11 and the kiosk's way out.
    void AddWindowKeys();
    // True when the kiosk keeps command id from running.
    bool IsLockedAway(int id) const;

    CHouseModel& m_model;
    CPlanApp* m_app;
    CPlanView* m_view;
    std::unique_ptr<CFileCommands> m_fileCommands;
    std::unique_ptr<CEditMenu> m_editMenu;
    std::unique_ptr<CScreenCommands> m_screenCommands;
    QAction* m_editModeAction = nullptr;
    bool m_kiosk = false;
    bool m_kioskQuit = false;
};
