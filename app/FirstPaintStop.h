#pragma once

// For launch benchmarks only: with QUORVEL_STOP_AFTER_FIRST_PAINT set in the environment, the
// process stops itself (SIGSTOP) once the plan's first paint has reached the window, so the
// harness can take the time and read the resident memory at that moment, and it ends with
// exit status 0 as soon as it is continued. Without the variable this does nothing.
void InstallFirstPaintStop();
