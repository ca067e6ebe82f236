#pragma once

#include <QMainWindow>

#include <memory>

class CCommandSet;
class CEditMenu;
class CFileCommands;
class CHouseModel;
class CPlanApp;
class CPlanView;
class CProjectDocument;
class CScreenCommands;
class QAction;

// The program's one top-level window: the plan view fills it below the menu bar of menu 128.
// It owns the program's commands (view/CommandSet.h), made from the command table: each
// collaborator binds the handlers of its own rows, and the menu bar shows the same actions.
class CMainFrame : public QMainWindow
{
    Q_OBJECT

public:
    // app may be null (a frame on its own, without the "Extras" commands).
    CMainFrame(CHouseModel& model, CProjectDocument& document, CPlanApp* app = nullptr);
    ~CMainFrame() override;

    // Runs command id's handler, as its menu item or its keys do; true when the number is a
    // command with a handler (see CCommandSet::Dispatch).
    bool RunCommand(int id);

    CPlanView& View() const { return *m_view; }
    CFileCommands& FileCommands() const { return *m_fileCommands; }
    CCommandSet& Commands() const { return *m_commands; }
    // The action of command id, which the menu bar and the keys trigger, or null.
    QAction* CommandAction(int id) const;

    // "Editiermodus": switches between run mode and edit mode.
    void OnEditMode();

    // A size that gives the plan its frame's pixels: what a new window starts at.
    void FitWindowToPlan();

    // ---- The window on its screen (MainFrameScreen.cpp) ----
    // The title names demo mode while no gateway is proven, and marks unsaved changes of the
    // document's current file, the Qt way ("QuorvelMobile[*]").
    void UpdateTitle();
    // A wall panel's kiosk: full screen without the menu bar, the designer and the file
    // commands locked away; only Ctrl+Alt+Q closes it.
    void SetKiosk(bool kiosk);
    bool IsKiosk() const { return m_kiosk; }
    CScreenCommands& ScreenCommands() const { return *m_screenCommands; }

protected:
    void closeEvent(QCloseEvent* event) override;

public:
    // Closes without the question about unsaved changes, for an end the user did not choose
    // here (a signal); their recovery copy is written first. Refused, as every close, while a
    // handshake runs.
    void CloseWithoutQuestion();

private:
    void BuildMenuBar();
    // The check marks and enabled states of the menu bar, as the model and the plan are now.
    void UpdateMenuStates();
    // The frame's own commands: "Editiermodus" and the kiosk's way out.
    void BindCommands();
    void OnKioskQuit();

    CHouseModel& m_model;
    CProjectDocument& m_document;
    CPlanApp* m_app;
    // Made before the plan, which binds its commands into it.
    std::unique_ptr<CCommandSet> m_commands;
    CPlanView* m_view;
    std::unique_ptr<CFileCommands> m_fileCommands;
    std::unique_ptr<CEditMenu> m_editMenu;
    std::unique_ptr<CScreenCommands> m_screenCommands;
    QAction* m_editModeAction = nullptr;
    bool m_kiosk = false;
    bool m_kioskQuit = false;
    bool m_closeUnasked = false;
};
