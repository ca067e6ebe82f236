/*
 * Gathers the PNG files of the resource folder into one icon on the first call, then hands out
 * that icon or pixmaps drawn from it.
 */
#include "res/ApplicationIcon.h"

#include <QDir>

namespace {
const char kIconFolder[] = ":/res/icons";
} // namespace

QIcon ApplicationIcon()
{
    static const QIcon icon = [] {
        QIcon built;
        const QDir folder(QString::fromLatin1(kIconFolder));
        for (const QString& name : folder.entryList({QStringLiteral("*.png")}, QDir::Files))
            built.addFile(folder.filePath(name));
        return built;
    }();
    return icon;
}

QPixmap ApplicationIconPixmap(int size)
{
    return ApplicationIcon().pixmap(size, size);
}
