#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite: the plain build, then the
# sanitizer builds and the bounded fuzz runs. --quick runs only the plain build's suite.
set -euo pipefail
cd "$(dirname "$0")"

quick=0
[ "${1:-}" = "--quick" ] && quick=1

tools/install-deps.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

run_suite() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja "$@"
    cmake --build "$dir" -j "$jobs"
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600
}

echo "== plain build"
run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo
[ $quick -eq 1 ] && exit 0

echo "== AddressSanitizer + UndefinedBehaviorSanitizer, whole suite"
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" \
LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0" \
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    run_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DQUORVEL_SANITIZE=address -DQUORVEL_BUILD_BENCH=OFF

echo "== ThreadSanitizer, core suites"
TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1" \
    run_suite build-tsan -DCMAKE_BUILD_TYPE=Debug -DQUORVEL_SANITIZE=thread -DQUORVEL_BUILD_UI=OFF \
    -DQUORVEL_BUILD_BENCH=OFF

if [ -x fuzz/run.sh ]; then
    echo "== bounded fuzz runs"
    fuzz/run.sh
fi
