#pragma once

#include <QString>

// Gives the fuzzing process its own HOME and settings folder, so nothing a harness does can
// reach the user's files, and returns a scratch folder for files the harness writes.
QString PrepareFuzzEnvironment();
