/*
 * Keeps one fixed list of radio system names, built on the first call and handed to every caller
 * by reference.
 */
#include "gateway/RadioSystems.h"

const QStringList& BuiltInSystemNames()
{
    static const QStringList kNames = {
        QStringLiteral("FS10"),  QStringLiteral("FS20"),  QStringLiteral("RS200"), QStringLiteral("AB400"),
        QStringLiteral("AB601"), QStringLiteral("IT"),    QStringLiteral("REV"),   QStringLiteral("BS-QU"),
        QStringLiteral("MARMI"), QStringLiteral("OA-FM"), QStringLiteral("KO-FC"),
    };
    return kNames;
}
