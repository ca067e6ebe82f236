#pragma once

#include "dialogs/UserPrompts.h"

#include <QAction>
#include <QDialog>
#include <QMenu>

#include <deque>
#include <functional>
#include <vector>

// A menu as it was shown: item texts, command numbers, separators and popups.
struct CShownMenuItem
{
    QString text;
    int command = 0;
    bool separator = false;
    std::vector<CShownMenuItem> popup;
};

inline std::vector<CShownMenuItem> DescribeMenu(const QMenu& menu)
{
    std::vector<CShownMenuItem> items;
    for (QAction* action : menu.actions()) {
        CShownMenuItem item;
        item.separator = action->isSeparator();
        item.text = action->menu() ? action->menu()->title() : action->text();
        item.command = action->data().toInt();
        if (action->menu())
            item.popup = DescribeMenu(*action->menu());
        items.push_back(item);
    }
    return items;
}

// Answers every prompt instead of a person while it lives, and records each menu as shown. Menus answer with
// the next queued command (0: dismissed), file dialogs with the next queued path (empty: cancelled). A dialog
// is shown, handed to onDialog, which may edit it and press its buttons, and is cancelled if
// it is still open afterwards.
class CRecordingPrompts : public CUserPrompts
{
public:
    CRecordingPrompts() { SetInstance(this); }
    ~CRecordingPrompts() override { SetInstance(nullptr); }

    int TrackMenu(QMenu& menu, const QPoint& globalPos) override
    {
        shownMenus.push_back(DescribeMenu(menu));
        menuPositions.push_back(globalPos);
        return Next(menuAnswers, 0);
    }

    QString GetOpenFileName(QWidget*, const QString& folder, const QStringList& filters) override
    {
        openFolders.push_back(folder);
        openFilters.push_back(filters);
        return Next(openAnswers, QString());
    }

    QString GetSaveFileName(QWidget*, const QString&, const QStringList&) override { return QString(); }

    QMessageBox::StandardButton Message(QWidget*, const QString& text, QMessageBox::StandardButtons,
                                        QMessageBox::StandardButton) override
    {
        messages.push_back(text);
        return QMessageBox::Ok;
    }

    int RunDialog(QDialog& dialog) override
    {
        ++dialogsRun;
        dialog.show();
        if (onDialog)
            onDialog(dialog);
        if (dialog.isVisible())
            dialog.reject();
        return dialog.result();
    }

    std::deque<int> menuAnswers;
    std::deque<QString> openAnswers;
    std::function<void(QDialog&)> onDialog;

    std::vector<std::vector<CShownMenuItem>> shownMenus;
    std::vector<QPoint> menuPositions;
    std::vector<QString> openFolders;
    std::vector<QStringList> openFilters;
    std::vector<QString> messages;
    int dialogsRun = 0;

private:
    template <typename T> static T Next(std::deque<T>& answers, T fallback)
    {
        if (answers.empty())
            return fallback;
        T answer = answers.front();
        answers.pop_front();
        return answer;
    }
};
