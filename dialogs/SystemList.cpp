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

const QStringList& BuiltInSystemNames()
{
    static const QStringList kNames = {
        QStringLiteral("FS10"),  QStringLiteral("FS20"),  QStringLiteral("RS200"), QStringLiteral("AB400"),
        QStringLiteral("AB601"), QStringLiteral("IT"),    QStringLiteral("REV"),   QStringLiteral("BS-QU"),
        QStringLiteral("MARMI"), QStringLiteral("OA-FM"), QStringLiteral("KO-FC"),
    };
    return kNames;
}

QStringList SystemNames(const QString& list)
{
    return list.isEmpty() ? BuiltInSystemNames() : ParseSystemList(list);
}
