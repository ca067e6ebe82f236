#pragma once

#include <QLoggingCategory>

// The remote's log: refused requests, pairings, revocations, start and stop. On stderr, as
// Qt's messages go, so the hub's service manager collects it.
Q_DECLARE_LOGGING_CATEGORY(lcRemote)
