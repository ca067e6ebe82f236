#include "dialogs/UserPrompts.h"

#include <QAction>
#include <QDialog>
#include <QFileDialog>
#include <QMenu>

namespace {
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
    return chosen ? chosen->data().toInt() : 0;
}

static QString RunFileDialog(QWidget* parent, const QString& folder, const QStringList& filters,
                             QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent, QString(), folder);
    dialog.setAcceptMode(mode);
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
                                                  QMessageBox::StandardButtons buttons)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("QuorvelMobile"), text, buttons, parent);
    return QMessageBox::StandardButton(box.exec());
}

int CUserPrompts::RunDialog(QDialog& dialog)
{
    return dialog.exec();
}
