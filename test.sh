#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite: the plain build, then the
# AddressSanitizer + UndefinedBehaviorSanitizer build of every suite, the ThreadSanitizer build
# of the core suites, and the bounded fuzz runs. --quick runs only the plain build's suite.
# QUORVEL_JOBS caps the parallel jobs (default: the cores this process may use).
set -euo pipefail
cd "$(dirname "$0")"

quick=0
[ "${1:-}" = "--quick" ] && quick=1

tools/install-deps.sh

jobs=${QUORVEL_JOBS:-$(nproc)}
export QT_QPA_PLATFORM=offscreen
started=$SECONDS

phase() {
    echo "== $1 (at $((SECONDS - started)) s)"
}

run_suite() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja -DQUORVEL_WERROR=ON "$@"
    cmake --build "$dir" -j "$jobs"
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600
}

phase "plain build"
run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ $quick -eq 1 ]; then
    echo "== done in $((SECONDS - started)) s"
    exit 0
fi

phase "AddressSanitizer + UndefinedBehaviorSanitizer, whole suite"
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1" \
LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0" \
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$PWD/tools/ubsan.supp" \
    run_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DQUORVEL_SANITIZE=address -DQUORVEL_BUILD_BENCH=OFF

phase "ThreadSanitizer, core suites"
TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tools/tsan.supp" \
    run_suite build-tsan -DCMAKE_BUILD_TYPE=Debug -DQUORVEL_SANITIZE=thread -DQUORVEL_BUILD_UI=OFF \
    -DQUORVEL_BUILD_BENCH=OFF

phase "bounded fuzz runs"
QUORVEL_JOBS=$jobs fuzz/run.sh

echo "== all passed in $((SECONDS - started)) s"
