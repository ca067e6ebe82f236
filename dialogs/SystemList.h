#pragma once

#include <QString>
#include <QStringList>

// The radio systems offered for an actor. The gateway reports its systems as names each
// followed by "/" ("FS20/FS10/"); an actor's system number is the 1-based position in the list.

// The names of a reported list: each "/" ends one name (two in a row give an empty name), and
// characters after the last "/" are not a name.
QStringList ParseSystemList(const QString& list);

// The eleven systems offered when the gateway has reported none, system numbers 1 to 11.
const QStringList& BuiltInSystemNames();

// The reported names, or the built-in ones when list is empty.
QStringList SystemNames(const QString& list);
