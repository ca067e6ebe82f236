#pragma once

#include "gateway/RadioSystems.h"

#include <QString>
#include <QStringList>

// The radio systems offered for an actor. The gateway reports its systems as names each
// followed by "/" ("FS20/FS10/"); an actor's system number is the 1-based position in the list.

// The names of a reported list: each "/" ends one name (two in a row give an empty name), and
// characters after the last "/" are not a name.
QStringList ParseSystemList(const QString& list);

// The reported names, or the built-in ones when list is empty.
QStringList SystemNames(const QString& list);
