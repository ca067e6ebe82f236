#!/usr/bin/env bash
# Builds the Debian source and binary packages the Debian way and checks them as a packager
# would.
#
#   tools/build-deb.sh
#
# Installs the packaging tools and the build dependencies of debian/control (through sudo when
# not run as root), copies the tree to build-deb/quorvel-mobile-VERSION/ and runs
# dpkg-buildpackage -us -uc there: the native source package (the project ships its own
# debian/, so it is "3.0 (native)" and needs no orig tarball) and the binary package, whose
# build runs the test suite too (DEB_BUILD_OPTIONS=nocheck leaves it out). Then: lintian
# --pedantic -E -I on both (no tag that debian/*lintian-overrides does not override with its
# reason), hardening-check on the three programs (the headless hub too), no RUNPATH, and
# appstreamcli validate-tree on the installed files. The packages and the checks' reports land
# in build-deb/. QUORVEL_JOBS caps the parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
out=$source_dir/build-deb

jobs=${QUORVEL_JOBS:-$(nproc)}
if ! [[ $jobs =~ ^[1-9][0-9]*$ ]]; then
    echo "build-deb.sh: QUORVEL_JOBS must be a whole number of at least 1, not '$jobs'" >&2
    exit 2
fi
profiles=()
if [[ " ${DEB_BUILD_OPTIONS:-} " == *" nocheck "* ]]; then
    profiles=(-Pnocheck)
fi
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

tools/install-deps.sh --packaging
if ! dpkg-checkbuilddeps "${profiles[@]}" 2>/dev/null; then
    echo "Installing the build dependencies of debian/control"
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -qq --no-install-recommends \
        "${profiles[@]}" "$source_dir"
fi

# A copy of the tree as it stands (committed or not, without what git ignores), so the build's
# leftovers stay out of the sources and the packages land beside it in build-deb/.
version=$(dpkg-parsechangelog -S Version)
stage=$out/quorvel-mobile-${version%-*}
rm -rf "$out"
mkdir -p "$stage"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' file; do
            [ -e "$file" ] && printf '%s\0' "$file"
        done | tar --null -T - -cf - | tar -xf - -C "$stage"
else
    tar --exclude='./build*' --exclude=./.git -cf - . | tar -xf - -C "$stage"
fi

(cd "$stage" && dpkg-buildpackage -us -uc -j"$jobs" "${profiles[@]}")

changes=$out/quorvel-mobile_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).changes
deb=${changes%.changes}.deb
echo "== lintian"
# The .changes names the source and the binary package, so both are checked. The report shows
# the overridden tags with their reasons too; any other tag, down to the pedantic, the
# experimental and the informational ones, fails the build.
lintian --pedantic -E -I --fail-on none --display-info --show-overrides "$changes" 2>&1 |
    tee "$out/lintian.txt"
if grep -Eq '^[EWIPX]: ' "$out/lintian.txt"; then
    echo "build-deb.sh: lintian reports tags (above)" >&2
    exit 1
fi
echo "lintian: no tag that is not overridden, on the source and the binary package" \
    "(report in build-deb/lintian.txt)"

installed=$out/installed
dpkg-deb -x "$deb" "$installed"
echo "== hardening-check"
programs=("$installed/usr/bin/quorvel-mobile" "$installed/usr/bin/quorvel-gateway-sim"
    "$installed/usr/libexec/quorvel-mobile/quorvel-mobile-hub")
# Debian 12's toolchain gives no control-flow protection, so that item is left out.
hardening-check --nocfprotection "${programs[@]}" 2>&1 | tee "$out/hardening-check.txt"
for program in "${programs[@]}"; do
    if readelf -d "$program" | grep -Eq 'RPATH|RUNPATH'; then
        echo "build-deb.sh: $program carries a library search path:" >&2
        readelf -d "$program" | grep -E 'RPATH|RUNPATH' >&2
        exit 1
    fi
done
echo "no RPATH or RUNPATH in ${programs[*]##*/}"
echo "== the installed guide's links"
tools/check-doc-links.sh "$installed/usr/share/doc/quorvel-mobile" README.md
echo "== appstreamcli validate-tree"
appstreamcli validate-tree --no-net "$installed"

echo
echo "Built and checked: ${deb#"$source_dir"/}"
echo "Install it with:   sudo apt-get install ./${deb#"$source_dir"/}"
