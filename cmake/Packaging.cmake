# Installation beyond the two programs (their install(TARGETS) stand beside their targets):
# the desktop entry, the MIME type of project files, the AppStream metadata, the application
# icon, the example house, and a Debian package through CPack.

include(GNUInstallDirs)

set(QUORVEL_LINUX_DIR ${CMAKE_CURRENT_SOURCE_DIR}/res/linux)
set(QUORVEL_ICON_DIR ${CMAKE_CURRENT_SOURCE_DIR}/res/icons)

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
    set(QUORVEL_EXAMPLE_DEST ${CMAKE_INSTALL_DATADIR}/quorvel-mobile/examples)
    install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/examples/pictures
        DESTINATION ${QUORVEL_EXAMPLE_DEST} FILES_MATCHING PATTERN "*.bmp")
    install(CODE "
        set(QUORVEL_EXAMPLE_TEMPLATE \"${CMAKE_CURRENT_SOURCE_DIR}/examples/Beispielhaus.qvx.in\")
        set(QUORVEL_EXAMPLE_DEST \"${QUORVEL_EXAMPLE_DEST}\")
        include(\"${CMAKE_CURRENT_SOURCE_DIR}/cmake/InstallExample.cmake\")
    ")
    # The program opens a copy of its own in the place of the installed example, so it must
    # know where that lies.
    target_compile_definitions(quorvel-mobile PRIVATE
        QUORVEL_INSTALLED_EXAMPLE="${CMAKE_INSTALL_FULL_DATADIR}/quorvel-mobile/examples/Beispielhaus.qvx")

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

    # The guide with its pictures, at the places its links expect them.
    install(FILES README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quorvel-mobile)
    install(DIRECTORY docs/screenshots DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quorvel-mobile/docs
        FILES_MATCHING PATTERN "*.png")
endif()

# Manual pages, with the project's version filled in and compressed as Debian keeps them.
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

set(CPACK_PACKAGE_NAME quorvel-mobile)
set(CPACK_PACKAGE_VENDOR "QuorvelMobile")
set(CPACK_PACKAGE_CONTACT "QuorvelMobile maintainers <maintainers@quorvel-mobile.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "remote control for home-automation radio actors")
set(CPACK_PACKAGE_DESCRIPTION
    "QuorvelMobile switches lights and sets dimmers of several radio systems (FS10, FS20,\n\
RS200, AB400, AB601, IT, REV and more) through a Quorvel Q-40 network gateway. Each room of a\n\
project shows a floor plan with its switches and dimmers; a tap switches them. The package\n\
also holds quorvel-gateway-sim, a stand-in for the gateway to try the program without one,\n\
and an example house.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
# Install with DESTDIR staging and the prefix /usr, so CMAKE_INSTALL_PREFIX is the final prefix
# while the package is built and the example house names its pictures where they will lie.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_SET_DESTDIR ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beyond the libraries: the MIME database (its trigger registers the .qvx type), Qt's platform
# plugins (the X11 and Wayland backends are not in the library packages) and a font for the
# German texts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "shared-mime-info, qt6-qpa-plugins, fonts-dejavu-core | fonts-liberation2 | fonts-freefont-ttf")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, desktop-file-utils, hicolor-icon-theme")

include(CPack)
