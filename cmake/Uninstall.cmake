# Removes what "cmake --install" put in place, as its install_manifest.txt lists it, and leaves
# nothing of the program behind: the files, the example house, the folders that only held them,
# and its entries in the desktop's file-type and menu caches. With DESTDIR set (as for the
# install), below that folder.
#
#   cmake --build build --target uninstall        (sudo for /usr/local)
#   cmake -DMANIFEST=build/install_manifest.txt -DPREFIX=/usr/local -P cmake/Uninstall.cmake
cmake_minimum_required(VERSION 3.22)

if(NOT EXISTS "${MANIFEST}")
    message(FATAL_ERROR "${MANIFEST} is missing: nothing was installed from this build folder")
endif()
file(STRINGS "${MANIFEST}" files)
get_filename_component(prefix "$ENV{DESTDIR}${PREFIX}" ABSOLUTE)

set(folders "")
foreach(listed IN LISTS files)
    set(file "$ENV{DESTDIR}${listed}")
    if(IS_SYMLINK "${file}" OR EXISTS "${file}")
        message(STATUS "Removing: ${file}")
        file(REMOVE "${file}")
    endif()
    get_filename_component(folder "${file}" DIRECTORY)
    list(APPEND folders "${folder}")
endforeach()

# The caches the install brought up to date are made again without the program; a cache with
# nothing left to describe goes with the rest.
if("$ENV{DESTDIR}" STREQUAL "")
    find_program(QUORVEL_UPDATE_MIME update-mime-database)
    find_program(QUORVEL_UPDATE_DESKTOP update-desktop-database)
    set(mime "${prefix}/share/mime")
    if(IS_DIRECTORY "${mime}")
        file(GLOB mime_packages "${mime}/packages/*")
        if(NOT mime_packages)
            message(STATUS "Removing: ${mime} (a cache of no file type)")
            file(REMOVE_RECURSE "${mime}")
        elseif(QUORVEL_UPDATE_MIME)
            execute_process(COMMAND ${QUORVEL_UPDATE_MIME} "${mime}")
        endif()
    endif()
    set(applications "${prefix}/share/applications")
    if(IS_DIRECTORY "${applications}")
        file(GLOB entries "${applications}/*.desktop")
        if(NOT entries)
            file(REMOVE "${applications}/mimeinfo.cache")
        elseif(QUORVEL_UPDATE_DESKTOP)
            execute_process(COMMAND ${QUORVEL_UPDATE_DESKTOP} -q "${applications}")
        endif()
    endif()
    list(APPEND folders "${mime}/packages" "${applications}")
endif()

# Folders left empty go, deepest first, up to the prefix's own folders (bin, share, ...) and
# the manual's, which the system keeps whether or not anything is in them.
list(REMOVE_DUPLICATES folders)
foreach(folder IN LISTS folders)
    while(folder MATCHES "^${prefix}/[^/]+/" AND NOT folder MATCHES "^${prefix}/share/man(/man1)?$")
        file(GLOB left "${folder}/*" "${folder}/.*")
        if(left OR NOT IS_DIRECTORY "${folder}")
            break()
        endif()
        message(STATUS "Removing: ${folder}/")
        file(REMOVE "${folder}")
        file(REMOVE_RECURSE "${folder}")
        get_filename_component(folder "${folder}" DIRECTORY)
    endwhile()
endforeach()
