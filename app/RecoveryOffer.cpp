#include "app/RecoveryOffer.h"

#include "dialogs/UserPrompts.h"
#include "project/ProjectDocument.h"
#include "project/RecoveryCopy.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>

#include <cstdio>

namespace {

QString ProjectName(const QString& path)
{
    return path.isEmpty() ? QCoreApplication::translate("CRecoveryOffer", "einem neuen Projekt")
                          : QDir::toNativeSeparators(path);
}

} // namespace

bool OfferRecovery(CProjectDocument& document, QWidget* window)
{
    const QString project = document.GetFileName();
    const std::optional<CRecoveryCopy> copy = FindRecoveryCopy(project);
    if (!copy)
        return false;
    const QString question =
        QCoreApplication::translate("CRecoveryOffer",
                                    "Es gibt ungesicherte Änderungen an %1 vom %2: wiederherstellen?")
            .arg(ProjectName(project), QLocale().toString(copy->written, QLocale::ShortFormat));
    if (CUserPrompts::Instance().Message(window, question, QMessageBox::Yes | QMessageBox::No,
                                         QMessageBox::Yes) != QMessageBox::Yes) {
        RemoveRecoveryCopy(project);
        return false;
    }
    QByteArray bytes;
    if (!ReadRecoveryCopy(copy->path, bytes) || !document.LoadText(bytes)) {
        // The copy is kept: it may still be read by hand.
        std::fprintf(
            stderr, "QuorvelMobile: %s\n",
            qUtf8Printable(QCoreApplication::translate("CRecoveryOffer", "Wiederherstellung nicht lesbar: %1")
                               .arg(QDir::toNativeSeparators(copy->path))));
        return false;
    }
    document.MarkModified();
    return true;
}
