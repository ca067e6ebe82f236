#pragma once

#include "platform/TextConversion.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <string>

// The example house, its actors addressed to `gateway`, written where the program will find it.
inline bool WriteExampleHouse(const QString& path, const std::string& gateway)
{
    const QString examples = QDir::cleanPath(TestDataPath("../../examples"));
    QFile in(examples + "/Beispielhaus.qvx.in");
    QFile out(path);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return false;
    QByteArray text = in.readAll();
    text.replace("@EXAMPLES_DIR@", ToNarrow(examples));
    text.replace("ip=\"198.51.100.40\"", "ip=\"" + QByteArray::fromStdString(gateway) + "\"");
    return out.write(text) == text.size();
}
