#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang (ASan + UBSan) and runs each for a bounded time
# with a fixed seed, starting from its committed corpus (and its dictionary of tokens,
# fuzz/<name>.dict, where there is one). Fails on any crash, leak, timeout,
# oversized allocation or sanitizer report.
#
#   fuzz/run.sh                      every harness, 30 s each
#   FUZZ_SECONDS=600 fuzz/run.sh     longer runs
#   fuzz/run.sh project_loader_fuzz  one harness
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-30}
seed=${FUZZ_SEED:-1}
jobs=${QUORVEL_JOBS:-$(nproc)}
build=build-fuzz

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUORVEL_BUILD_FUZZ=ON -DQUORVEL_BUILD_UI=OFF -DQUORVEL_BUILD_BENCH=OFF -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j "$jobs"

harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
    for source in fuzz/*_fuzz.cpp; do
        harnesses+=("$(basename "$source" .cpp)")
    done
fi

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$PWD/tools/ubsan.supp"
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"

status=0
for name in "${harnesses[@]}"; do
    seeds="fuzz/corpus/${name%_fuzz}"
    work="fuzz/corpus-run/${name%_fuzz}"
    artifacts="$build/artifacts/${name%_fuzz}/"
    mkdir -p "$work" "$artifacts"
    log="$build/$name.log"
    options=()
    [ -f "fuzz/${name%_fuzz}.dict" ] && options+=("-dict=fuzz/${name%_fuzz}.dict")
    echo "-- $name: ${seconds} s, seed $seed"
    # The working corpus grows across runs; the committed seeds stay as they are.
    if "$build/fuzz/$name" "$work" "$seeds" -seed="$seed" -max_total_time="$seconds" \
        -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=512 -max_len=65536 \
        -print_final_stats=1 -artifact_prefix="$artifacts" "${options[@]}" >"$log" 2>&1; then
        execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        corpus=$(ls "$work" | wc -l)
        echo "   no finding: $execs executions, corpus $corpus inputs"
    else
        status=1
        echo "   FINDING (see $log and $artifacts):"
        grep -E "ERROR|SUMMARY|runtime error|state file|project round trip|parse guard|picture:|handshake|exchange|remote message" "$log" | head -20 || true
    fi
done
exit $status
