#!/usr/bin/env bash
# Installs what is missing, builds, and starts QuorvelMobile.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target quorvel-mobile quorvel-gateway-sim
exec build/quorvel-mobile "$@"
