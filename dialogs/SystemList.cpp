/*
 * Splits the reported names, storing one only at a "/": "FS20/FS10" gives just FS20, and "FS20"
 * gives none.
 */
#include "dialogs/SystemList.h"

QStringList ParseSystemList(const QString& list)
{
    QStringList names;
    QString current;
    for (QChar c : list) {
        if (c == u'/') {
            names.append(current);
            current.clear();
        } else {
            current.append(c);
        }
    }
    return names;
}

QStringList SystemNames(const QString& list)
{
    return list.isEmpty() ? BuiltInSystemNames() : ParseSystemList(list);
}
