#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

class QLineEdit;
class QWidget;

// Helpers the property dialogs share: numeric edit fields and the picture file chooser.
class CDialogControls
{
public:
    // Lets only the digits 0 to 9 into the field, as typed or pasted.
    static void MakeDigitsOnly(QLineEdit& edit);

    // Reads text the way the fields' numbers have always been read: leading blanks, an optional
    // sign, then decimal digits up to the first other character; no digits read as 0. The
    // result keeps the low 16 bits of the value, so 70000 gives 4464 and -1 gives 65535.
    static uint16_t ReadLow16(const QString& text);

    // The open-file dialog for a BMP picture, starting in the folder of currentPath when it
    // has one. Returns the chosen path, or empty when the user cancelled.
    static QString BrowseForPicture(QWidget* parent, const QString& currentPath);
    static QStringList PictureFileFilters();
};
