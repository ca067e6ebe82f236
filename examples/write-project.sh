#!/usr/bin/env bash
# Writes the example house as a project file whose picture paths point into FOLDER/pictures:
#
#     examples/write-project.sh FOLDER OUTPUT.qvx [GATEWAY]
#
# GATEWAY, when given, is the address the actors send to in place of the template's
# 198.51.100.40 (an address no machine has). FOLDER is made absolute. Project files hold one byte per character (Latin-1), so a FOLDER
# with characters outside Latin-1 is refused.
set -euo pipefail
# "&" in a replacement text is the matched text from bash 5.2 on; here it is a plain character.
shopt -u patsub_replacement 2>/dev/null || true

if [ $# -lt 2 ] || [ $# -gt 3 ]; then
    echo "usage: examples/write-project.sh FOLDER OUTPUT.qvx [GATEWAY]" >&2
    exit 2
fi
gateway=${3:-}
if [ -n "$gateway" ] && ! [[ $gateway =~ ^[0-9]{1,3}(\.[0-9]{1,3}){3}$ ]]; then
    echo "write-project.sh: $gateway is not a dotted IPv4 address" >&2
    exit 2
fi
template="$(dirname "$0")/Beispielhaus.qvx.in"
folder=$(realpath -m -- "$1")
output=$2

if ! narrow=$(printf '%s' "$folder" | iconv -f UTF-8 -t ISO-8859-1 2>/dev/null); then
    echo "write-project.sh: $folder has characters a project file cannot hold (only Latin-1)" >&2
    exit 1
fi
longest="$folder/pictures/steckdose-aus-sendet.bmp"
if [ ${#longest} -gt 98 ]; then
    echo "write-project.sh: note: the picture paths are longer than the 98 characters a save" \
        "keeps; the project shows them, but saving it shortens them." >&2
fi

export LC_ALL=C # the template and the path are Latin-1 bytes from here on
narrow=${narrow//&/&amp;}
narrow=${narrow//</&lt;}
narrow=${narrow//>/&gt;}
narrow=${narrow//\"/&quot;}
narrow=${narrow//\'/&apos;}
while IFS= read -r line || [ -n "$line" ]; do
    line=${line//@EXAMPLES_DIR@/$narrow}
    [ -z "$gateway" ] || line=${line//ip=\"198.51.100.40\"/ip=\"$gateway\"}
    printf '%s\n' "$line"
done <"$template" >"$output.tmp"
mv -- "$output.tmp" "$output"
