#pragma once

#include <QMessageBox>
#include <QPoint>
#include <QString>
#include <QStringList>

class QDialog;
class QMenu;
class QWidget;

// Every place where the program waits for the user (a tracked popup menu, a file dialog,
// a message box, a modal dialog) goes through this one object, so tests can answer instead
// of a person. The default implementation shows the real thing.
class CUserPrompts
{
public:
    virtual ~CUserPrompts() = default;

    static CUserPrompts& Instance();
    // Replaces the prompts (tests); null puts the real ones back. The caller keeps ownership.
    static void SetInstance(CUserPrompts* prompts);

    // Shows menu at a global position and returns the chosen action's command number
    // (its data()), or 0 when the menu was dismissed.
    virtual int TrackMenu(QMenu& menu, const QPoint& globalPos);

    // File dialogs; filters are Qt name filters, the first selected. Empty when cancelled.
    virtual QString GetOpenFileName(QWidget* parent, const QString& folder, const QStringList& filters);
    virtual QString GetSaveFileName(QWidget* parent, const QString& folder, const QStringList& filters);

    // A message box with the exclamation icon and the application's name as title; Escape
    // and closing it answer Cancel when it has that button. Yes, No and Cancel read "Ja",
    // "Nein" and "Abbrechen".
    virtual QMessageBox::StandardButton
    Message(QWidget* parent, const QString& text, QMessageBox::StandardButtons buttons = QMessageBox::Ok,
            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

    // Runs a modal dialog and returns its result (QDialog::Accepted or Rejected).
    virtual int RunDialog(QDialog& dialog);
};
