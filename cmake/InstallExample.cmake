# Runs at install time (install(CODE)): writes the example house with its picture paths
# pointing into the installed pictures folder. Expects QUORVEL_EXAMPLE_TEMPLATE and
# QUORVEL_EXAMPLE_DEST (relative to the prefix).

set(example_dir "${CMAKE_INSTALL_PREFIX}/${QUORVEL_EXAMPLE_DEST}")
set(target "$ENV{DESTDIR}${example_dir}/Beispielhaus.qvx")

# Project files carry text as attribute values: escape what XML would read otherwise.
set(escaped "${example_dir}")
string(REPLACE "&" "&amp;" escaped "${escaped}")
string(REPLACE "<" "&lt;" escaped "${escaped}")
string(REPLACE ">" "&gt;" escaped "${escaped}")
string(REPLACE "\"" "&quot;" escaped "${escaped}")
string(REPLACE "'" "&apos;" escaped "${escaped}")

file(READ "${QUORVEL_EXAMPLE_TEMPLATE}" text)
string(REPLACE "@EXAMPLES_DIR@" "${escaped}" text "${text}")
message(STATUS "Installing: ${target}")
file(WRITE "${target}" "${text}")
# Written by hand, so named in install_manifest.txt by hand (as the others, without DESTDIR):
# an uninstall removes it too.
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${example_dir}/Beispielhaus.qvx")
