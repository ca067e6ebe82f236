#include "dialogs/UserPrompts.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMenu>

namespace {
// Not owned: it must be reset to null before the object it points to is destroyed, as Instance()
// dereferences it.
CUserPrompts* g_override = nullptr;
} // namespace

CUserPrompts& CUserPrompts::Instance()
{
    static CUserPrompts real;
    return g_override ? *g_override : real;
}

void CUserPrompts::SetInstance(CUserPrompts* prompts)
{
    g_override = prompts;
}

int CUserPrompts::TrackMenu(QMenu& menu, const QPoint& globalPos)
{
    QAction* chosen = menu.exec(globalPos);
    // As 0 stands for a dismissed menu, each action needs a non-zero number in its data to be told
    // apart.
    return chosen ? chosen->data().toInt() : 0;
}

static QString RunFileDialog(QWidget* parent, const QString& folder, const QStringList& filters,
                             QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent, QString(), folder);
    dialog.setAcceptMode(mode);
    // Opening requires a file that exists, while saving may name a new one.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    if (!filters.isEmpty())
        dialog.selectNameFilter(filters.first());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

QString CUserPrompts::GetOpenFileName(QWidget* parent, const QString& folder, const QStringList& filters)
{
    return RunFileDialog(parent, folder, filters, QFileDialog::AcceptOpen);
}

QString CUserPrompts::GetSaveFileName(QWidget* parent, const QString& folder, const QStringList& filters)
{
    return RunFileDialog(parent, folder, filters, QFileDialog::AcceptSave);
}

QMessageBox::StandardButton CUserPrompts::Message(QWidget* parent, const QString& text,
                                                  QMessageBox::StandardButtons buttons,
                                                  QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("QuorvelMobile"), text, buttons, parent);
    // The program's own words, whether or not Qt's translations are installed, each with its
    // mnemonic: Alt+J, Alt+N and Alt+A answer from the keyboard.
    const std::pair<QMessageBox::StandardButton, const char*> kTexts[] = {
        {QMessageBox::Yes, QT_TRANSLATE_NOOP("CUserPrompts", "&Ja")},
        {QMessageBox::No, QT_TRANSLATE_NOOP("CUserPrompts", "&Nein")},
        {QMessageBox::Cancel, QT_TRANSLATE_NOOP("CUserPrompts", "&Abbrechen")}};
    for (const auto& [button, label] : kTexts) {
        if (QAbstractButton* shown = box.button(button))
            shown->setText(QCoreApplication::translate("CUserPrompts", label));
    }
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return QMessageBox::StandardButton(box.exec());
}

int CUserPrompts::RunDialog(QDialog& dialog)
{
    return dialog.exec();
}
