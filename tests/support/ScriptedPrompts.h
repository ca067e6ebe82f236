#pragma once

#include "dialogs/UserPrompts.h"

#include <QDialog>
#include <QStringList>

#include <deque>
#include <functional>

// Answers the program's prompts instead of a person, and records what was asked. Installed
// for its lifetime. Unscripted prompts are cancelled: file dialogs return nothing, menus 0,
// message boxes their Cancel (or OK when that is the only button), dialogs Rejected.
class CScriptedPrompts : public CUserPrompts
{
public:
    // A dialog run: the dialog is shown; the script works its controls and returns the result.
    using DialogScript = std::function<int(QDialog&)>;

    CScriptedPrompts() { CUserPrompts::SetInstance(this); }
    ~CScriptedPrompts() override { CUserPrompts::SetInstance(nullptr); }

    int TrackMenu(QMenu&, const QPoint&) override
    {
        ++menuCalls;
        return Take(menuAnswers, 0);
    }

    QString GetOpenFileName(QWidget*, const QString& folder, const QStringList& filters) override
    {
        ++openCalls;
        lastFolder = folder;
        lastFilters = filters;
        return Take(openAnswers, QString());
    }

    QString GetSaveFileName(QWidget*, const QString& folder, const QStringList& filters) override
    {
        ++saveCalls;
        lastFolder = folder;
        lastFilters = filters;
        return Take(saveAnswers, QString());
    }

    QMessageBox::StandardButton Message(QWidget*, const QString& text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton = QMessageBox::NoButton) override
    {
        messages << text;
        const QMessageBox::StandardButton fallback =
            buttons.testFlag(QMessageBox::Cancel) ? QMessageBox::Cancel : QMessageBox::Ok;
        return Take(messageAnswers, fallback);
    }

    int RunDialog(QDialog& dialog) override
    {
        dialogTitles << dialog.windowTitle();
        if (dialogScripts.empty())
            return QDialog::Rejected;
        DialogScript script = std::move(dialogScripts.front());
        dialogScripts.pop_front();
        dialog.show();
        const int result = script(dialog);
        dialog.hide();
        return result;
    }

    std::deque<int> menuAnswers;
    std::deque<QString> openAnswers;
    std::deque<QString> saveAnswers;
    std::deque<QMessageBox::StandardButton> messageAnswers;
    std::deque<DialogScript> dialogScripts;

    int menuCalls = 0;
    int openCalls = 0;
    int saveCalls = 0;
    QString lastFolder;
    QStringList lastFilters;
    QStringList messages;
    QStringList dialogTitles;

private:
    template <typename T> static T Take(std::deque<T>& answers, T fallback)
    {
        if (answers.empty())
            return fallback;
        T answer = std::move(answers.front());
        answers.pop_front();
        return answer;
    }
};
