#pragma once

#include <QString>

// Points HOME and XDG_CONFIG_HOME at a fresh temporary folder, so no test ever reads or
// writes the user's own settings, and pins the locale to C.UTF-8 (the program's own German),
// so what a test asserts does not depend on the language of the machine it runs on; tests of
// another language choose it themselves. Called by the test mains before anything else runs.
void IsolateTestEnvironment();

// The isolated settings folder (XDG_CONFIG_HOME) of this test process.
QString TestConfigHome();

// A file below tests/data.
QString TestDataPath(const QString& relative);
