#!/usr/bin/env bash
# Writes the example house as a project file whose picture paths point into FOLDER/pictures:
#
#     examples/write-project.sh FOLDER OUTPUT.qvx
#
# FOLDER is made absolute. Project files hold one byte per character (Latin-1), so a FOLDER
# with characters outside Latin-1 is refused.
set -euo pipefail
# "&" in a replacement text is the matched text from bash 5.2 on; here it is a plain character.
shopt -u patsub_replacement 2>/dev/null || true

if [ $# -ne 2 ]; then
    echo "usage: examples/write-project.sh FOLDER OUTPUT.qvx" >&2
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
    printf '%s\n' "${line//@EXAMPLES_DIR@/$narrow}"
done <"$template" >"$output.tmp"
mv -- "$output.tmp" "$output"
