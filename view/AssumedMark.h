#pragma once

#include <QImage>

// The status mark of an actor shown as assumed (its state remembered from an earlier run, not
// confirmed since): a white diamond edged in slate blue in the picture's lower-right corner,
// where the answered and unanswered marks put their round dot. A shape of its own, so it reads
// without the colour. 32 x 32 like the built-in marks, transparent around the diamond.
const QImage& AssumedMark();
