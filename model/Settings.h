#pragma once

#include <QByteArray>
#include <QString>

// The values that outlive a run, kept in the user's settings file (organisation and
// application "QuorvelMobile"): the handheld's three as text, and how the window was left. A value longer
// than its read size counts as missing, as a registry read into a fixed buffer would have it.
constexpr int kFileNameReadLimit = 127;
constexpr int kAddressReadLimit = 19;
constexpr int kSystemListReadLimit = 1023;
constexpr int kLanguageReadLimit = 15;
// A settings file larger than this (the program writes a few hundred bytes), or one that is no
// regular file at all (a FIFO, a device, a folder), is never read: it is renamed to the first
// free name of SettingsFilePath() + ".bad", ".bad.2", ..., one line on stderr says so, and the
// program runs with the defaults and writes a new file. When it cannot be renamed, this run
// keeps its settings in memory.
constexpr qint64 kMaxSettingsFileSize = 1024 * 1024;

// The user's settings file: QuorvelMobile/QuorvelMobile.conf in the user's configuration folder.
QString SettingsFilePath();

// Reads "systeme" into systemList and, only when that succeeded, "Q40ip" into address.
// Values that cannot be read leave their string as it was.
void ReadGatewaySettings(QString& address, QString& systemList);
void WriteGatewaySettings(const QString& address, const QString& systemList);

// "filename": the project opened last; false (fileName untouched) when missing or empty.
bool ReadFileNameSetting(QString& fileName);
void WriteFileNameSetting(const QString& fileName);

// "plananpassen": whether the plan frame is scaled to the window; on unless it was turned off.
bool ReadFitPlanSetting();
void WriteFitPlanSetting(bool fit);

// "fenster": the main window's size and position as the window saved them; empty when none.
QByteArray ReadWindowGeometrySetting();
void WriteWindowGeometrySetting(const QByteArray& geometry);

// "sprache": the language the user chose ("de", "en"); empty when none, and then the system's
// locale decides. Only read: the user writes it (see the README).
QString ReadLanguageSetting();

// "heimkehr": seconds without a touch or key after which the plan goes back to its first room;
// 0 is never. Without a valid value: 120 in a wall panel's kiosk, else never.
constexpr int kKioskIdleReturnSeconds = 120;
constexpr int kMaxIdleReturnSeconds = 24 * 60 * 60;
int ReadIdleReturnSetting(bool kiosk);
void WriteIdleReturnSetting(int seconds);

// "nacht": the hours in which the panel sleeps ("23:00-06:00"); not set (never) when missing
// or unreadable.
class CNightWindow;
CNightWindow ReadNightSetting();
void WriteNightSetting(const CNightWindow& night);

// "helligkeit": the backlight's brightness while the night has it turned down, so a start after
// an end in the night can give it back; empty otherwise.
QByteArray ReadBacklightSetting();
void WriteBacklightSetting(const QByteArray& level);

// "fernbedienung": whether the panel serves the web remote; off unless it was switched on.
// "fernbedienungport": its TCP port, 8042 without a valid value.
constexpr int kDefaultWebRemotePort = 8042;
bool ReadWebRemoteSetting();
void WriteWebRemoteSetting(bool on);
int ReadWebRemotePortSetting();
void WriteWebRemotePortSetting(int port);
// The paired devices of the web remote, in a file of its own beside the settings file.
QString WebRemoteDevicesPath();
