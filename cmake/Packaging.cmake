# Installation beyond the two programs (their install(TARGETS) stand beside their targets): the
# desktop entry, the MIME type of project files, the AppStream metadata, the application icon,
# the manual pages, the guide and the example house. The Debian package (debian/) installs
# through these same rules; tools/build-deb.sh builds it.

include(GNUInstallDirs)

set(QUORVEL_LINUX_DIR ${CMAKE_CURRENT_SOURCE_DIR}/res/linux)
set(QUORVEL_ICON_DIR ${CMAKE_CURRENT_SOURCE_DIR}/res/icons)
set(QUORVEL_EXAMPLE_DEST ${CMAKE_INSTALL_DATADIR}/quorvel-mobile/examples)
set(QUORVEL_DOC_DEST ${CMAKE_INSTALL_DATADIR}/doc/quorvel-mobile)

if(QUORVEL_BUILD_UI)
    install(FILES ${QUORVEL_LINUX_DIR}/quorvel-mobile.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${QUORVEL_LINUX_DIR}/quorvel-mobile.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
    install(FILES ${QUORVEL_LINUX_DIR}/example.quorvel.QuorvelMobile.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

    # The icon ships as quorvel-mobile-<size>.png, quorvel-mobile.png (256 pixels) and an SVG;
    # each goes to its size folder of the hicolor theme under the one name the desktop entry uses.
    file(GLOB QUORVEL_SIZED_ICONS ${QUORVEL_ICON_DIR}/quorvel-mobile-*.png)
    foreach(icon ${QUORVEL_SIZED_ICONS})
        get_filename_component(icon_name ${icon} NAME_WE)
        string(REGEX REPLACE "^quorvel-mobile-([0-9]+)$" "\\1" icon_size ${icon_name})
        if(icon_size MATCHES "^[0-9]+$")
            install(FILES ${icon} RENAME quorvel-mobile.png
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${icon_size}x${icon_size}/apps)
        endif()
    endforeach()
    if(EXISTS ${QUORVEL_ICON_DIR}/quorvel-mobile.png)
        install(FILES ${QUORVEL_ICON_DIR}/quorvel-mobile.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
    endif()
    if(EXISTS ${QUORVEL_ICON_DIR}/quorvel-mobile.svg)
        install(FILES ${QUORVEL_ICON_DIR}/quorvel-mobile.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    endif()

    # The example house, with its picture paths pointing at the installed pictures. The paths
    # are written at install time, so they name the final prefix also when a package is staged
    # below DESTDIR.
    install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/examples/pictures
        DESTINATION ${QUORVEL_EXAMPLE_DEST} FILES_MATCHING PATTERN "*.bmp")
    install(CODE "
        set(QUORVEL_EXAMPLE_TEMPLATE \"${CMAKE_CURRENT_SOURCE_DIR}/examples/Beispielhaus.qvx.in\")
        set(QUORVEL_EXAMPLE_DEST \"${QUORVEL_EXAMPLE_DEST}\")
        include(\"${CMAKE_CURRENT_SOURCE_DIR}/cmake/InstallExample.cmake\")
    ")
    # The program opens a copy of its own in the place of the installed example, and saves
    # nothing below the package's data folder, so it must know where those lie.
    target_compile_definitions(quorvel_ui PRIVATE
        QUORVEL_INSTALLED_EXAMPLE="${CMAKE_INSTALL_PREFIX}/${QUORVEL_EXAMPLE_DEST}/Beispielhaus.qvx"
        QUORVEL_INSTALLED_DATA="${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/quorvel-mobile")
    # The program runs the headless hub for --serve and --pair.
    target_compile_definitions(quorvel-mobile PRIVATE
        QUORVEL_INSTALLED_HUB="${CMAKE_INSTALL_FULL_LIBEXECDIR}/quorvel-mobile/quorvel-mobile-hub")

    # A plain install registers the file type and the menu entry at once; a package leaves that
    # to the triggers of the system it is installed on (DESTDIR is set while it is staged).
    install(CODE [[
        if("$ENV{DESTDIR}" STREQUAL "")
            find_program(QUORVEL_UPDATE_MIME update-mime-database)
            find_program(QUORVEL_UPDATE_DESKTOP update-desktop-database)
            if(QUORVEL_UPDATE_MIME)
                execute_process(COMMAND ${QUORVEL_UPDATE_MIME} "${CMAKE_INSTALL_PREFIX}/share/mime")
            endif()
            if(QUORVEL_UPDATE_DESKTOP)
                execute_process(COMMAND ${QUORVEL_UPDATE_DESKTOP} -q "${CMAKE_INSTALL_PREFIX}/share/applications")
            endif()
        endif()
    ]])

    # The guide with its pictures and the notes it links to, at the places its links expect them.
    install(FILES README.md DESTINATION ${QUORVEL_DOC_DEST})
    install(DIRECTORY docs/ DESTINATION ${QUORVEL_DOC_DEST}/docs FILES_MATCHING PATTERN "*.md"
        PATTERN "*.png")
endif()
# The licence travels with the programs (the Debian package states it in its copyright file).
install(FILES LICENSE DESTINATION ${QUORVEL_DOC_DEST})

# What an install put in place goes again (see cmake/Uninstall.cmake).
add_custom_target(uninstall
    COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt -DPREFIX=${CMAKE_INSTALL_PREFIX}
        -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/Uninstall.cmake
    COMMENT "Removing what install_manifest.txt lists" VERBATIM)

# The systemd units of a wall panel: the kiosk in a graphical session (a user unit), and a panel
# without a desktop, in cage or on eglfs (system units, one instance per user). Debian 12 keeps a
# package's system units below /lib; elsewhere they go below the prefix, where systemd looks too.
if(QUORVEL_BUILD_UI)
    if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
        set(system_units /lib/systemd/system)
    else()
        set(system_units ${CMAKE_INSTALL_PREFIX}/lib/systemd/system)
    endif()
    set(QUORVEL_SYSTEMD_SYSTEM_DIR ${system_units} CACHE PATH "Where the system units go")
    set(QUORVEL_SYSTEMD_USER_DIR ${CMAKE_INSTALL_PREFIX}/lib/systemd/user CACHE PATH "Where the user units go")
    set(QUORVEL_CAGE /usr/bin/cage CACHE FILEPATH "cage, the kiosk compositor the cage unit starts")
    set(QUORVEL_BINDIR ${CMAKE_INSTALL_FULL_BINDIR})
    foreach(scope system user)
        file(GLOB units ${QUORVEL_LINUX_DIR}/systemd/${scope}/*.service.in)
        string(TOUPPER ${scope} scope_upper)
        foreach(unit ${units})
            get_filename_component(name ${unit} NAME)
            string(REGEX REPLACE "\\.in$" "" name ${name})
            configure_file(${unit} ${CMAKE_CURRENT_BINARY_DIR}/systemd/${scope}/${name} @ONLY)
            install(FILES ${CMAKE_CURRENT_BINARY_DIR}/systemd/${scope}/${name}
                DESTINATION ${QUORVEL_SYSTEMD_${scope_upper}_DIR})
        endforeach()
    endforeach()
endif()

# Manual pages, with the project's version and the date of its release (the newest release of
# the AppStream file) filled in, and compressed as Debian keeps them.
file(STRINGS ${QUORVEL_LINUX_DIR}/example.quorvel.QuorvelMobile.metainfo.xml QUORVEL_RELEASE_LINE
    REGEX "<release version=\"${PROJECT_VERSION}\" date=\"[0-9-]+\"" LIMIT_COUNT 1)
string(REGEX REPLACE ".*date=\"([0-9-]+)\".*" "\\1" QUORVEL_RELEASE_DATE "${QUORVEL_RELEASE_LINE}")
if(NOT QUORVEL_RELEASE_DATE MATCHES "^[0-9]+-[0-9]+-[0-9]+$")
    message(FATAL_ERROR "res/linux/example.quorvel.QuorvelMobile.metainfo.xml names no release ${PROJECT_VERSION}")
endif()
foreach(page quorvel-mobile.1 quorvel-gateway-sim.1)
    if(page STREQUAL "quorvel-mobile.1" AND NOT QUORVEL_BUILD_UI)
        continue()
    endif()
    set(filled ${CMAKE_CURRENT_BINARY_DIR}/man/${page})
    configure_file(${QUORVEL_LINUX_DIR}/${page}.in ${filled} @ONLY)
    add_custom_command(OUTPUT ${filled}.gz
        COMMAND gzip -9 -n -c ${filled} > ${filled}.gz
        DEPENDS ${filled} VERBATIM)
    list(APPEND QUORVEL_MAN_PAGES ${filled}.gz)
endforeach()
add_custom_target(quorvel_man_pages ALL DEPENDS ${QUORVEL_MAN_PAGES})
install(FILES ${QUORVEL_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Quick checks of the files above with the tools the desktop and the package manager use.
if(BUILD_TESTING AND QUORVEL_BUILD_UI)
    set(check_script ${CMAKE_CURRENT_SOURCE_DIR}/cmake/CheckPackagingFiles.cmake)
    set(check_args -DSOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR} -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/packaging-check
        -DPROJECT_VERSION=${PROJECT_VERSION})
    foreach(check desktop:desktop-file-validate:TheDesktopEntryIsValid
            metainfo:appstreamcli:TheAppStreamMetadataIsValid
            mime:update-mime-database:TheMimeTypeMapsQvxFilesForTheDesktopEntry
            units:systemd-analyze:TheSystemdUnitsVerify
            version::TheChangelogAndTheMetadataCarryTheProjectVersion)
        string(REPLACE ":" ";" parts "${check}")
        list(GET parts 0 what)
        list(GET parts 1 tool)
        list(GET parts 2 name)
        set(tool_arg "")
        if(tool)
            find_program(QUORVEL_TOOL_${what} ${tool})
            if(NOT QUORVEL_TOOL_${what})
                # Named in tools/install-deps.sh; without it the test fails and says so.
                set(QUORVEL_TOOL_${what} ${tool})
            endif()
            set(tool_arg -DTOOL=${QUORVEL_TOOL_${what}})
        endif()
        add_test(NAME Packaging.${name}
            COMMAND ${CMAKE_COMMAND} -DCHECK=${what} ${tool_arg} ${check_args} -P ${check_script})
    endforeach()

    add_test(NAME Packaging.AnInstallHasNoDeadLinkAndItsUninstallLeavesNothingBehind
        COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/install-check
            -DPREFIX=${CMAKE_INSTALL_PREFIX} -DSOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR}
            -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/CheckInstall.cmake)

    find_program(QUORVEL_MANDOC mandoc)
    if(NOT QUORVEL_MANDOC)
        # Named in tools/install-deps.sh; without it the tests fail and say so.
        set(QUORVEL_MANDOC mandoc)
    endif()
    foreach(check quorvel-mobile.1:quorvel-mobile:TheProgramsManualPageIsCleanAndDescribesEveryOption
            quorvel-gateway-sim.1:quorvel-gateway-sim:TheSimulatorsManualPageIsCleanAndDescribesEveryOption)
        string(REPLACE ":" ";" parts "${check}")
        list(GET parts 0 page)
        list(GET parts 1 program)
        list(GET parts 2 name)
        add_test(NAME Packaging.${name}
            COMMAND ${CMAKE_COMMAND} -DMANDOC=${QUORVEL_MANDOC} -DPAGE=${CMAKE_CURRENT_BINARY_DIR}/man/${page}
                -DPROGRAM=$<TARGET_FILE:${program}> -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/CheckManPage.cmake)
    endforeach()
endif()
