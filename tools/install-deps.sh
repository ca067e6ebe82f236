#!/usr/bin/env bash
# Installs the Debian packages that are missing; does nothing when all are present. Uses sudo
# when not run as root.
#
#   tools/install-deps.sh              building, running and the whole test suite (./test.sh)
#   tools/install-deps.sh --run        only building and running the program (./run.sh)
#   tools/install-deps.sh --packaging  the packaging tools of tools/build-deb.sh (which takes
#                                      the build dependencies from debian/control)
set -euo pipefail

# Building and running: compiler and build tools, Qt (its X11 platform comes with the library,
# Wayland's is a package of its own) with Qt Linguist's lupdate and lrelease for the program's
# translations and Qt's own translated texts, Qt's HTTP server and WebSockets for the web
# remote and libqrencode for its pairing code, TinyXML, a font, and xdpyinfo for run.sh's display probe.
run_packages=(
    cmake g++ ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-l10n-tools qt6-wayland qt6-translations-l10n
    qt6-httpserver-dev qt6-websockets-dev libqrencode-dev
    libtinyxml-dev fonts-dejavu-core x11-utils
)
# The test suite on top: GoogleTest, Google Benchmark, clang with its sanitizer and fuzzer
# runtimes, clang-format for the formatting check, mandoc for the manual pages' check, Python
# for the example's generator check, the validators of the files the desktop reads, iproute2,
# whose ip tool makes the gateway tests' two-host network, Xvfb with xauth for the screen
# tests' X server without a window manager, systemd, whose systemd-analyze checks the
# panel's units, and for the screen-reader test a D-Bus session, the AT-SPI bus and registry
# and Python's AT-SPI client, and for the web remote's browser test Chromium with its driver and
# Selenium.
test_packages=(
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev clang-format mandoc
    python3 desktop-file-utils appstream shared-mime-info
    iproute2
    xvfb xauth systemd
    dbus-daemon at-spi2-core python3-pyatspi
    chromium chromium-driver python3-selenium
)
packaging_packages=(
    build-essential debhelper dpkg-dev devscripts lintian appstream
)

case ${1:-} in
    "") packages=("${run_packages[@]}" "${test_packages[@]}") ;;
    --run) packages=("${run_packages[@]}") ;;
    --packaging) packages=("${packaging_packages[@]}") ;;
    *)
        echo "usage: tools/install-deps.sh [--run | --packaging]" >&2
        exit 2
        ;;
esac

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
# Only what is named: the lists hold everything needed, and recommended extras would only
# lengthen a fresh machine's install. The variable goes through sudo, which clears the rest.
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
