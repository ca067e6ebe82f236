#!/usr/bin/env bash
# Every link of the guides below FOLDER (or of the named PAGEs there) that names a file (no web
# address, no anchor of its own page) names one that is there, relative to the page.
#
#   tools/check-doc-links.sh FOLDER [PAGE...]
set -euo pipefail
folder=${1:?usage: tools/check-doc-links.sh FOLDER [PAGE...]}
shift
list_pages() {
    if [ $# -eq 0 ]; then
        find "$folder" -name '*.md' -print0
    else
        for page in "$@"; do printf '%s\0' "$folder/$page"; done
    fi
}
dead=0
pages=0
while IFS= read -r -d '' page; do
    if [ ! -f "$page" ]; then
        echo "check-doc-links.sh: no guide $page" >&2
        exit 1
    fi
    pages=$((pages + 1))
    here=$(dirname "$page")
    # [text](target) and [text](target#anchor); the target ends at the first ")" or space.
    while IFS= read -r target; do
        file=${target%%#*}
        case $file in
            "" | http://* | https://* | mailto:*) continue ;;
        esac
        if [ ! -e "$here/$file" ]; then
            echo "${page#"$folder"/}: dead link to $target"
            dead=$((dead + 1))
        fi
    done < <(grep -o '\]([^) ]*' "$page" | sed 's/^](//')
done < <(list_pages "$@")
if [ $pages -eq 0 ]; then
    echo "check-doc-links.sh: no guide below $folder" >&2
    exit 1
fi
if [ $dead -gt 0 ]; then
    echo "check-doc-links.sh: $dead dead links in the guides below $folder" >&2
    exit 1
fi
echo "check-doc-links.sh: every link of the $pages guides below $folder names a file that is there"
