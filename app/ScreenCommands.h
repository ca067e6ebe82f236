#pragma once

#include <QSize>

class CCommandSet;
class CHouseModel;
class CPlanView;
class CProjectDocument;
class QMainWindow;

// How the plan meets the screen: "Plan an Fenster anpassen" (remembered in the settings),
// "Planrahmen..." (edit mode: the frame the project is drawn for) and full screen (F11).
class CScreenCommands
{
public:
    // Reads "plananpassen" and gives the plan its scaling.
    CScreenCommands(CHouseModel& model, CProjectDocument& document, QMainWindow& window, CPlanView& view);

    // Binds "Plan an Fenster anpassen", "Planrahmen..." and full screen.
    void BindCommands(CCommandSet& commands);

    // The frame the project is drawn for, as one undoable step of the designer's history.
    void SetPlanFrame(const QSize& frame);

private:
    void OnFitPlan();
    void OnPlanFrame();
    void OnFullScreen();

    CHouseModel& m_model;
    CProjectDocument& m_document;
    QMainWindow& m_window;
    CPlanView& m_view;
};
