#include "dialogs/DialogControls.h"

#include "dialogs/UserPrompts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

void CDialogControls::MakeDigitsOnly(QLineEdit& edit)
{
    // The pattern also matches empty text, so the field can be cleared; the edit owns the
    // validator as its parent.
    static const QRegularExpression kDigits(QStringLiteral("[0-9]*"));
    edit.setValidator(new QRegularExpressionValidator(kDigits, &edit));
}

uint16_t CDialogControls::ReadLow16(const QString& text)
{
    int pos = 0;
    while (pos < text.size() && (text[pos] == u' ' || text[pos] == u'\t'))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-')) {
        negative = text[pos] == u'-';
        ++pos;
    }
    // Working modulo 2^16 all the way keeps arbitrarily long digit strings exact.
    uint32_t value = 0;
    // The value stays below 65536 after each digit, so the product fits 32 bits: 65540 reaches
    // 6554, then 65540 & 0xFFFF = 4.
    for (; pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9'; ++pos)
        value = (value * 10 + uint32_t(text[pos].unicode() - u'0')) & 0xFFFF;
    // The mask matters for "-0", where 0x10000 - 0 would need a 17th bit; "-5" gives 65531.
    return uint16_t(negative ? (0x10000 - value) & 0xFFFF : value);
}

QStringList CDialogControls::PictureFileFilters()
{
    // The second pattern is "*" rather than "*.*" so files without an extension show too.
    return {QCoreApplication::translate("CDialogControls", "Quorvel Files:*.bmp (*.bmp)"),
            QCoreApplication::translate("CDialogControls", "All Files:*.* (*)")};
}

QString CDialogControls::BrowseForPicture(QWidget* parent, const QString& currentPath)
{
    QString folder = QDir::homePath();
    if (!currentPath.isEmpty()) {
        const QFileInfo current(currentPath);
        // If the picture's folder is gone, the chooser opens in the home folder.
        if (current.absoluteDir().exists())
            folder = current.absolutePath();
    }
    return CUserPrompts::Instance().GetOpenFileName(parent, folder, PictureFileFilters());
}
