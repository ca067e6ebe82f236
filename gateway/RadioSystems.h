#pragma once

#include <QStringList>

// The eleven radio systems a Q-40 serves out of the box, system numbers 1 to 11. The program
// offers them while no gateway has reported its own list, and the simulator reports them
// unless told otherwise.
const QStringList& BuiltInSystemNames();
