#pragma once

#include <QColor>

class QImage;

// The hourglass's fill.
inline const QColor kSendingMarkColour(240, 160, 0);

// The status mark of an actor whose command is under way, sent but not yet answered: an amber
// hourglass, in the size of the built-in marks (148 and 149), so it differs in shape and colour
// from the tick that only an answer earns and from the cross of no answer. Its corner pixel is
// the colour key, as in the built-in bitmaps.
const QImage& SendingMark();
