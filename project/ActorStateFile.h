#pragma once

#include "model/ActorStateStore.h"

#include <QByteArray>
#include <QString>

// The file of remembered actor states, kept beside the recovery copies in the program's state
// folder, never in the project. A text file, UTF-8, one line each:
//
//   QuorvelMobile actor states 1
//   <gateway> <system> <hc> <hc2> <address> <value> <confirmed|reachable> <commanded> <updated>
//   ...
//   end <number of entries>
//
// The gateway address is percent-encoded (so it holds no blank); the four radio numbers are
// 0 to 65535, the value 0 to 255, the two times milliseconds since the epoch (commanded 0 when
// no command was ever confirmed). The closing line tells a whole file from a cut one.
//
// A file that breaks any rule or limit is ignored as a whole: the program then starts as if it
// remembered nothing, and says so in one line on stderr.
constexpr qint64 kMaxStateFileSize = 1024 * 1024;
constexpr int kMaxRememberedActors = 10'000;
// A gateway address as the designer's field takes it is far shorter.
constexpr int kMaxStateGatewayLength = 255;

// The entries of a state file's bytes; false, with a reason, when the file is not one.
bool ParseActorStates(const QByteArray& bytes, CActorStates& entries, QString& reason);
// The bytes of a state file. Beyond kMaxRememberedActors, the entries heard from longest ago
// are left out; an entry whose gateway is too long for the file is left out too.
QByteArray FormatActorStates(const CActorStates& entries);

// The program's state folder: $XDG_STATE_HOME/QuorvelMobile, or ~/.local/state/QuorvelMobile
// when the variable is unset, empty or not an absolute path.
QString StateFolder();
QString ActorStateFilePath();

// Reads the file at path into entries. A missing file is a first start and not worth a word;
// any other file that does not read is reported on stderr (unless report is off, for a file
// already reported once). False then, entries untouched.
bool ReadActorStateFile(const QString& path, CActorStates& entries, bool report = true);
// Writes entries to path atomically (the old file stays whole until the new one is), making
// the folder when it is missing. False when anything failed.
bool WriteActorStateFile(const QString& path, const CActorStates& entries);
