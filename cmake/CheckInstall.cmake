# An install into a folder of its own (DESTDIR) gives the installed guide no dead link and
# lists everything it put in place, the example house included, so that the uninstall leaves
# nothing behind but the prefix's own folders. The build folder's install_manifest.txt, which
# an install rewrites, is kept as it was.
#
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DPREFIX=... -DSOURCE_DIR=... -P CheckInstall.cmake
cmake_minimum_required(VERSION 3.22)

set(manifest "${BUILD_DIR}/install_manifest.txt")
set(saved "${WORK_DIR}/install_manifest.saved")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
if(EXISTS "${manifest}")
    file(RENAME "${manifest}" "${saved}")
endif()
set(ENV{DESTDIR} "${WORK_DIR}/root")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" OUTPUT_QUIET RESULT_VARIABLE installed)
if(EXISTS "${manifest}")
    file(RENAME "${manifest}" "${WORK_DIR}/install_manifest.txt")
endif()
if(EXISTS "${saved}")
    file(RENAME "${saved}" "${manifest}")
endif()
if(NOT installed EQUAL 0)
    message(FATAL_ERROR "cmake --install ended with ${installed}")
endif()

execute_process(COMMAND ${SOURCE_DIR}/tools/check-doc-links.sh "${WORK_DIR}/root${PREFIX}/share/doc/quorvel-mobile"
    README.md RESULT_VARIABLE links)
if(NOT links EQUAL 0)
    message(FATAL_ERROR "the installed README has dead links (above)")
endif()

file(STRINGS "${WORK_DIR}/install_manifest.txt" listed)
if(NOT "${PREFIX}/share/quorvel-mobile/examples/Beispielhaus.qvx" IN_LIST listed)
    message(FATAL_ERROR "install_manifest.txt does not list the example house")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -DMANIFEST=${WORK_DIR}/install_manifest.txt -DPREFIX=${PREFIX}
    -P ${SOURCE_DIR}/cmake/Uninstall.cmake OUTPUT_QUIET RESULT_VARIABLE removed)
if(NOT removed EQUAL 0)
    message(FATAL_ERROR "the uninstall ended with ${removed}")
endif()
file(GLOB_RECURSE left LIST_DIRECTORIES true RELATIVE "${WORK_DIR}/root${PREFIX}" "${WORK_DIR}/root${PREFIX}/*")
list(FILTER left EXCLUDE REGEX "^([^/]+|share/man|share/man/man1)$")
if(left)
    string(REPLACE ";" "\n  " left "${left}")
    message(FATAL_ERROR "the uninstall left behind:\n  ${left}")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
message(STATUS "installed with a sound guide, and removed without a trace")
