#!/usr/bin/env bash
# Installs what is missing, builds, and starts QuorvelMobile.
#
#   ./run.sh                      the demo: the example house, connected to the gateway
#                                 simulator on 127.0.0.1, with settings of its own
#   ./run.sh --no-demo [PROJECT]  the program as a user runs it, with the user's own settings
#
# Without a display, run it under a virtual X server (xvfb-run -a ./run.sh); for a view from
# another machine see "Remote view" in README.md.
set -euo pipefail
cd "$(dirname "$0")"
source_dir=$PWD

usage() {
    sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'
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
if [ -n "$project" ]; then
    project=$(realpath -- "$project")
fi

# Qt would abort with a long complaint about its platform plugin; say what to do instead.
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
    echo "run.sh: no display found; run it under a virtual X server (xvfb-run -a ./run.sh), or see" \
        "\"Remote view\" in README.md for a view from another machine." >&2
    exit 3
fi

tools/install-deps.sh
build=build
if ! configure_log=$(cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo 2>&1); then
    printf '%s\n' "$configure_log" >&2
    echo "run.sh: configuring the build failed (see above)." >&2
    exit 1
fi
cmake --build "$build" -j "$(nproc)" --target quorvel-mobile quorvel-gateway-sim

# A display that is named but cannot be reached fails the same way; a quick start tells.
if [ -z "${QT_QPA_PLATFORM:-}" ] &&
    ! (ulimit -c 0; "$build/quorvel-mobile" --version >/dev/null; status=$?; exit $status) 2>/dev/null; then
    echo "run.sh: the display ${WAYLAND_DISPLAY:-${DISPLAY:-}} cannot be reached; run it under a virtual X" \
        "server (xvfb-run -a ./run.sh), or see \"Remote view\" in README.md." >&2
    exit 3
fi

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

# The example's picture paths are written into a copy in the build tree; the copy is kept
# (changes saved in the demo survive) until the template changes or the checkout moves.
if [ ! -f "$demo_project" ] || [ "$template" -nt "$demo_project" ] ||
    ! LC_ALL=C grep -qF "\"$(printf '%s' "$source_dir/examples/pictures/" |
        iconv -f UTF-8 -t ISO-8859-1 2>/dev/null)" "$demo_project"; then
    examples/write-project.sh examples "$demo_project"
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
