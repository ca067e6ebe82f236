#pragma once

#include "dialogs/UserPrompts.h"

#include <QDialog>
#include <QDir>
#include <QString>

#include <deque>
#include <functional>

// Answers the program's menus and dialogs from a script instead of a person, saving what each
// one shows first. A prompt the script did not expect is cancelled, so a run never hangs.
class CScreenshotPrompts : public CUserPrompts
{
public:
    explicit CScreenshotPrompts(const QDir& output) : m_output(output) {}

    // The next tracked menu: saved as name (with the window under it) unless name is empty,
    // then answered with command (0: dismissed).
    void ExpectMenu(const QString& name, int command);
    // The next modal dialog, of class className: prepared, saved as name, then ended with result.
    void ExpectDialog(const QString& name, const char* className, int result = QDialog::Rejected,
                      std::function<void(QDialog&)> prepare = {});

    int TrackMenu(QMenu& menu, const QPoint& globalPos) override;
    QString GetOpenFileName(QWidget* parent, const QString& folder, const QStringList& filters) override;
    QString GetSaveFileName(QWidget* parent, const QString& folder, const QStringList& filters) override;
    QMessageBox::StandardButton Message(QWidget* parent, const QString& text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override;
    int RunDialog(QDialog& dialog) override;

    // Saves a picture of widget as name.png.
    bool Save(QWidget& widget, const QString& name);
    // False when a prompt came unexpected or a picture could not be written.
    bool AllWell() const { return m_allWell && m_menus.empty() && m_dialogs.empty(); }

private:
    struct CMenuStep
    {
        QString name;
        int command;
    };
    struct CDialogStep
    {
        QString name;
        QByteArray className;
        int result;
        std::function<void(QDialog&)> prepare;
    };
    bool SaveImage(const QImage& image, const QString& name);

    QDir m_output;
    std::deque<CMenuStep> m_menus;
    std::deque<CDialogStep> m_dialogs;
    bool m_allWell = true;
};

// Lets queued events, layouts and repaints run.
void Settle();
