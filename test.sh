#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds, and runs the whole test suite: the
# plain build, then the AddressSanitizer + UndefinedBehaviorSanitizer build of every suite, the
# ThreadSanitizer build of the core suites, and the bounded fuzz runs.
set -euo pipefail
cd "$(dirname "$0")"

usage() {
    cat <<'USAGE'
usage: ./test.sh [--quick | --help]

Installs the missing Debian packages (tools/install-deps.sh), checks that every tracked C++
file is laid out as .clang-format says, then builds and runs:

  build/       the plain build (RelWithDebInfo) and its whole suite
  build-asan/  AddressSanitizer + UndefinedBehaviorSanitizer, the whole suite
  build-tsan/  ThreadSanitizer (clang), the core suites
  fuzz/run.sh  the bounded fuzz runs

  --quick   the formatting check and the plain build's suite only
  --help    this text

QUORVEL_JOBS caps the parallel jobs (default: the cores this process may use). The suite runs
on Qt's offscreen platform; no display is needed.
USAGE
}

quick=0
case ${1:-} in
    "") ;;
    --quick) quick=1 ;;
    -h | --help)
        usage
        exit 0
        ;;
    *)
        usage >&2
        exit 2
        ;;
esac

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
    # The suite asks for its tests outright: a build folder configured before GoogleTest was
    # installed must not go on without them.
    cmake -S . -B "$dir" -G Ninja -DQUORVEL_WERROR=ON -DBUILD_TESTING=ON "$@"
    cmake --build "$dir" -j "$jobs"
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600
}

phase "formatting"
# Every tracked C++ source as the committed .clang-format lays it out; a file that is not says
# where, and clang-format -i on it mends it.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z -- '*.cpp' '*.h'
else
    find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0
fi | xargs -0 clang-format --dry-run -Werror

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
