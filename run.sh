#!/usr/bin/env bash
# Installs what building and running need, builds, and starts QuorvelMobile.
#
#   ./run.sh                      the demo: the example house, connected to the gateway
#                                 simulator on 127.0.0.1, with settings of its own
#   ./run.sh --no-demo [PROJECT]  the program as a user runs it, with the user's own settings
#
# PROJECT is taken relative to the folder you call run.sh from. QUORVEL_JOBS caps the build's
# parallel jobs. Without a display, run it under a virtual X server (xvfb-run -a ./run.sh);
# for a view from another machine see "Remote view" in README.md.
set -euo pipefail
source_dir=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd -P)

usage() {
    sed -n '2,10p' "$source_dir/run.sh" | sed 's/^# \{0,1\}//'
}

no_display() {
    echo "run.sh: $1; run it under a virtual X server (xvfb-run -a ./run.sh, from the package" \
        "xvfb), or see \"Remote view\" in README.md for a view from another machine." >&2
    exit 3
}

demo=1
project=""
while [ $# -gt 0 ]; do
    case $1 in
        --no-demo) demo=0 ;;
        -h | --help) usage; exit 0 ;;
        -*) echo "run.sh: unknown option $1 (see ./run.sh --help)" >&2; exit 2 ;;
        *)
            [ -z "$project" ] || { echo "run.sh: only one project file, please" >&2; exit 2; }
            project=$1
            ;;
    esac
    shift
done
if [ $demo -eq 1 ] && [ -n "$project" ]; then
    echo "run.sh: the demo opens the example house; use ./run.sh --no-demo $project" >&2
    exit 2
fi
# Resolved here, in the caller's folder, before anything changes directory.
if [ -n "$project" ]; then
    if [ ! -f "$project" ]; then
        echo "run.sh: $project: no such project file" >&2
        exit 2
    fi
    project=$(realpath -- "$project")
fi
jobs=${QUORVEL_JOBS:-$(nproc)}
if ! [[ $jobs =~ ^[1-9][0-9]*$ ]]; then
    echo "run.sh: QUORVEL_JOBS must be a whole number of at least 1, not '$jobs'" >&2
    exit 2
fi

# Qt would abort with a long complaint about its platform plugin; say what to do instead.
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
    no_display "no display found"
fi

cd "$source_dir"
tools/install-deps.sh --run
# A build of the two programs only, so it needs none of the test tools, and its own folder, so
# it leaves the test suite's build alone.
build=build-run
if ! configure_log=$(cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBUILD_TESTING=OFF -DQUORVEL_BUILD_BENCH=OFF 2>&1); then
    printf '%s\n' "$configure_log" >&2
    echo "run.sh: configuring the build failed (see above)." >&2
    exit 1
fi
cmake --build "$build" -j "$jobs" --target quorvel-mobile quorvel-gateway-sim

# A display that is named but cannot be reached makes Qt abort; ask the display itself first.
platform=${QT_QPA_PLATFORM:-}
platform=${platform%%:*}
if [ -z "$platform" ]; then
    if [ -n "${DISPLAY:-}" ]; then platform=xcb; else platform=wayland; fi
fi
case $platform in
    xcb)
        xdpyinfo >/dev/null 2>&1 || no_display "the X display ${DISPLAY:-(none)} cannot be reached"
        ;;
    wayland*)
        socket=${WAYLAND_DISPLAY:-wayland-0}
        [ "${socket#/}" != "$socket" ] || socket=${XDG_RUNTIME_DIR:-/run/user/$(id -u)}/$socket
        [ -S "$socket" ] || no_display "the Wayland display $socket cannot be reached"
        ;;
esac

if [ $demo -eq 0 ]; then
    exec "$build/quorvel-mobile" ${project:+"$project"}
fi

# ---- The demo ------------------------------------------------------------------------------

demo_dir=$source_dir/$build/demo
demo_project=$demo_dir/Beispielhaus.qvx
template=$source_dir/examples/Beispielhaus.qvx.in
config_home=$demo_dir/config
settings=$config_home/QuorvelMobile/QuorvelMobile.conf
# The gateway simulator's radio systems, as the handshake stores them.
systems="FS10/FS20/RS200/AB400/AB601/IT/REV/BS-QU/MARMI/OA-FM/KO-FC/"
mkdir -p "$demo_dir" "$(dirname "$settings")"

# The example's picture paths are written into a copy in the build tree, its actors sending to
# the simulator; the copy is kept
# (changes saved in the demo survive) until the template changes or the checkout moves.
if [ ! -f "$demo_project" ] || [ "$template" -nt "$demo_project" ] ||
    ! grep -qF 'ip="127.0.0.1"' "$demo_project" ||
    ! LC_ALL=C grep -qF "\"$(printf '%s' "$source_dir/examples/pictures/" |
        iconv -f UTF-8 -t ISO-8859-1 2>/dev/null)" "$demo_project"; then
    examples/write-project.sh examples "$demo_project" 127.0.0.1
fi

# The demo's own settings: the simulator's address and systems, and the example house as the
# last project. Values are quoted so that commas in a path stay text.
ini_quote() {
    local value=${1//\\/\\\\}
    printf '"%s"' "${value//\"/\\\"}"
}
{
    echo "[General]"
    echo "Q40ip=127.0.0.1"
    echo "filename=$(ini_quote "$demo_project")"
    echo "systeme=$(ini_quote "$systems")"
} >"$settings"

# The simulator prints a line for every datagram; its lines appear here, marked.
ready_flag=$demo_dir/simulator-ready
rm -f "$ready_flag"
stdbuf -oL "$build/sim/quorvel-gateway-sim" --address 127.0.0.1 \
    > >(while IFS= read -r line; do
        printf '[gateway-sim] %s\n' "$line"
        case $line in ready*) : >"$ready_flag" ;; esac
    done) 2>&1 &
sim_pid=$!
stop_simulator() {
    if kill -0 "$sim_pid" 2>/dev/null; then
        kill -TERM "$sim_pid" 2>/dev/null || true
        wait "$sim_pid" 2>/dev/null || true
    fi
}
trap stop_simulator EXIT
trap 'exit 130' INT TERM

for _ in $(seq 50); do
    [ -e "$ready_flag" ] && break
    kill -0 "$sim_pid" 2>/dev/null || break
    sleep 0.1
done
if ! kill -0 "$sim_pid" 2>/dev/null; then
    sim_status=0
    wait "$sim_pid" || sim_status=$?
    if [ "$sim_status" -eq 2 ]; then
        echo "run.sh: UDP ports 7042/7044 on 127.0.0.1 are taken (is a simulator running" \
            "already?); the demo talks to whatever answers there." >&2
    else
        echo "run.sh: the gateway simulator did not start (exit status $sim_status)." >&2
        exit 1
    fi
fi

echo "run.sh: demo with the example house; gateway simulator on 127.0.0.1; settings in" \
    "$config_home. Quit the program to stop the simulator."
status=0
XDG_CONFIG_HOME=$config_home "$build/quorvel-mobile" "$demo_project" || status=$?
exit $status
