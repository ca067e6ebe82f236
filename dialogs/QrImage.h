#pragma once

#include <QImage>
#include <QString>

// The QR code of text (libqrencode, error correction M), black modules on white with the
// standard quiet zone of four modules, each module `moduleSize` pixels square. Null when the
// text does not fit a QR code.
QImage QrImage(const QString& text, int moduleSize);
