#pragma once

#include <QString>

// The three values that outlive a run, kept as text in the user's settings file
// (organisation and application "QuorvelMobile"). A value longer than its read size counts
// as missing, as a registry read into a fixed buffer would have it.
constexpr int kFileNameReadLimit = 127;
constexpr int kAddressReadLimit = 19;
constexpr int kSystemListReadLimit = 1023;

// Reads "systeme" into systemList and, only when that succeeded, "Q40ip" into address.
// Values that cannot be read leave their string as it was.
void ReadGatewaySettings(QString& address, QString& systemList);
void WriteGatewaySettings(const QString& address, const QString& systemList);

// "filename": the project opened last; false (fileName untouched) when missing or empty.
bool ReadFileNameSetting(QString& fileName);
void WriteFileNameSetting(const QString& fileName);
