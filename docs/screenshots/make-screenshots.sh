#!/usr/bin/env bash
# Makes the pictures of the user guide, docs/screenshots/*.png, from the real program: builds
# quorvel-screenshots and runs it on Qt's offscreen platform with the example house and
# settings of its own. Run it again whenever the window or a dialog changes.
#
#     docs/screenshots/make-screenshots.sh [--tool PROGRAM --output FOLDER]
#
# With --tool nothing is built and the pictures go to FOLDER (the test suite runs it so).
set -euo pipefail
cd "$(dirname "$0")/../.."

tool=""
output=docs/screenshots
while [ $# -gt 0 ]; do
    case $1 in
        --tool) tool=$2; shift ;;
        --output) output=$2; shift ;;
        *) echo "usage: make-screenshots.sh [--tool PROGRAM --output FOLDER]" >&2; exit 2 ;;
    esac
    shift
done

if [ -z "$tool" ]; then
    build=${BUILD_DIR:-build}
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$build" --target quorvel-screenshots
    tool=$build/docs/screenshots/quorvel-screenshots
    # The dialogs show the example's picture paths, so they lie in a folder of a stable name.
    house=/tmp/Beispielhaus
    rm -rf "$house"
    mkdir -p "$house"
else
    house=$(mktemp -d)
fi
trap 'rm -rf "$house"' EXIT
mkdir -p "$house/config" "$house/runtime"
chmod 700 "$house/runtime"
cp -r examples/pictures "$house/"
examples/write-project.sh "$house" "$house/Beispielhaus.qvx"

env HOME="$house" XDG_CONFIG_HOME="$house/config" XDG_RUNTIME_DIR="$house/runtime" \
    QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 "$tool" "$house/Beispielhaus.qvx" "$output"
