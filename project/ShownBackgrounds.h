#pragma once

#include <QImage>
#include <QtGlobal>

class CHouseModel;
class CRoom;

// The decoded backgrounds of rooms shown recently stay in memory together up to this many
// bytes (ten 1024 x 768 plans); the shown room's always stays, however large.
constexpr qint64 kKeptBackgroundBytes = 32 * 1024 * 1024;

// The background of room, about to be painted: decoded now if it is not in memory (one
// decode, on the calling thread). Rooms of model shown less recently than room let go of
// their backgrounds once those together with room's pass kKeptBackgroundBytes; they are
// decoded again when shown again. User-interface thread only.
const QImage& ShowBackground(const CHouseModel& model, CRoom& room);
