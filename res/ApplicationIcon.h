#pragma once

#include <QIcon>
#include <QPixmap>

// Icon 128: the program's icon in every size it ships with.
QIcon ApplicationIcon();

// The icon drawn at size x size device-independent pixels, as the about box shows it.
QPixmap ApplicationIconPixmap(int size);
