#!/bin/sh
# Runs a command in a network of its own with nothing but loopback, so the test's fixed ports
# never meet those of another test running beside it. Without namespaces to be had it runs as
# it is, on this host's loopback.
set -eu
if unshare -rn true 2>/dev/null; then
    exec unshare -rn sh -c 'ip link set lo up && exec "$@"' sh "$@"
fi
if [ "$(id -u)" = 0 ] && unshare -n true 2>/dev/null; then
    exec unshare -n sh -c 'ip link set lo up && exec "$@"' sh "$@"
fi
exec "$@"
