# Checks the files the desktop and the package manager read, as the tests of Packaging.cmake
# run it: cmake -DCHECK=<what> -DSOURCE_DIR=<tree> -DWORK_DIR=<scratch> [...] -P this file.
#
#   desktop   the desktop entry passes desktop-file-validate without a remark (TOOL)
#   metainfo  the AppStream file passes appstreamcli validate, strictly (TOOL)
#   mime      update-mime-database (TOOL) reads the MIME type and maps *.qvx to it, and the
#             desktop entry and the AppStream file name that same type
#   version   debian/changelog and the AppStream file's newest release carry PROJECT_VERSION,
#             with the same date
#   units     every systemd unit of res/linux/systemd passes systemd-analyze verify (TOOL)
#             without a remark, filled in as the installation fills it, with stand-ins for
#             the programs it starts; a template unit as an instance

cmake_minimum_required(VERSION 3.22)

set(linux_dir ${SOURCE_DIR}/res/linux)
set(desktop_file ${linux_dir}/quorvel-mobile.desktop)
set(mime_xml_file ${linux_dir}/quorvel-mobile.xml)
set(metainfo_file ${linux_dir}/example.quorvel.QuorvelMobile.metainfo.xml)

function(run_tool)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    set(tool_status "${status}" PARENT_SCOPE)
    set(tool_output "${out}${err}" PARENT_SCOPE)
endfunction()

function(first_match regex text what result)
    if(NOT text MATCHES "${regex}")
        message(FATAL_ERROR "no ${what} found")
    endif()
    set(${result} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

if(CHECK STREQUAL "desktop")
    run_tool(${TOOL} ${desktop_file})
    # Errors fail the tool; warnings and hints only show in its output, which must be empty.
    if(NOT tool_status EQUAL 0 OR NOT tool_output STREQUAL "")
        message(FATAL_ERROR "desktop-file-validate (status ${tool_status}):\n${tool_output}")
    endif()

elseif(CHECK STREQUAL "metainfo")
    # The component's domain is the project's own reserved one (quorvel.example), which the
    # validator cannot know as a top-level domain; every other remark fails.
    run_tool(${TOOL} validate --no-net --strict --override=cid-maybe-not-rdns=pedantic ${metainfo_file})
    if(NOT tool_status EQUAL 0)
        message(FATAL_ERROR "appstreamcli validate (status ${tool_status}):\n${tool_output}")
    endif()

elseif(CHECK STREQUAL "mime")
    file(READ ${mime_xml_file} xml)
    first_match("<mime-type type=\"([^\"]+)\"" "${xml}" "MIME type in ${mime_xml_file}" type)
    set(database ${WORK_DIR}/mime)
    file(REMOVE_RECURSE ${database})
    file(COPY ${mime_xml_file} DESTINATION ${database}/packages)
    # The tool reports a file it cannot read on its output but still ends successfully.
    run_tool(${TOOL} ${database})
    if(NOT tool_status EQUAL 0 OR tool_output MATCHES "Failed|error|Error")
        message(FATAL_ERROR "update-mime-database (status ${tool_status}):\n${tool_output}")
    endif()
    file(READ ${database}/globs2 globs)
    if(NOT globs MATCHES ":${type}:\\*\\.qvx\n" OR NOT EXISTS ${database}/${type}.xml)
        message(FATAL_ERROR "the database does not map *.qvx to ${type}:\n${globs}")
    endif()
    file(READ ${desktop_file} entry)
    first_match("\nMimeType=([^\n]*)" "${entry}" "MimeType in ${desktop_file}" entry_types)
    if(NOT entry_types STREQUAL "${type};")
        message(FATAL_ERROR "the desktop entry opens '${entry_types}', the MIME file defines ${type}")
    endif()
    file(READ ${metainfo_file} component)
    first_match("<mediatype>([^<]*)</mediatype>" "${component}" "mediatype in ${metainfo_file}" provided)
    if(NOT provided STREQUAL type)
        message(FATAL_ERROR "the AppStream file provides ${provided}, the MIME file defines ${type}")
    endif()

elseif(CHECK STREQUAL "version")
    file(STRINGS ${SOURCE_DIR}/debian/changelog changelog)
    # The newest entry comes first: its heading line, then its trailer line.
    list(GET changelog 0 heading)
    # A native package: its version is the project's, without a Debian revision.
    first_match("^quorvel-mobile \\(([^)-]+)\\)" "${heading}" "version in the changelog's heading"
        changelog_version)
    foreach(line IN LISTS changelog)
        if(line MATCHES "^ -- .*>  [A-Z][a-z][a-z], +([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
            set(day ${CMAKE_MATCH_1})
            set(month_name ${CMAKE_MATCH_2})
            set(year ${CMAKE_MATCH_3})
            break()
        endif()
    endforeach()
    if(NOT year)
        message(FATAL_ERROR "no date in the changelog's first trailer line")
    endif()
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(FIND months ${month_name} month)
    math(EXPR month "${month} + 1")
    string(LENGTH "${day}" day_digits)
    if(day_digits EQUAL 1)
        set(day "0${day}")
    endif()
    if(month LESS 10)
        set(month "0${month}")
    endif()
    set(changelog_date "${year}-${month}-${day}")

    file(READ ${metainfo_file} component)
    first_match("<release version=\"([^\"]+)\"" "${component}" "release in ${metainfo_file}" release_version)
    first_match("<release version=\"[^\"]+\" date=\"([^\"]+)\"" "${component}" "release date in ${metainfo_file}"
        release_date)

    if(NOT changelog_version STREQUAL PROJECT_VERSION)
        message(FATAL_ERROR "debian/changelog has ${changelog_version}, CMakeLists.txt ${PROJECT_VERSION}")
    endif()
    if(NOT release_version STREQUAL PROJECT_VERSION OR NOT release_date STREQUAL changelog_date)
        message(FATAL_ERROR "the AppStream file's newest release is ${release_version} of ${release_date}; "
            "debian/changelog has ${changelog_version} of ${changelog_date}")
    endif()

elseif(CHECK STREQUAL "units")
    set(units_dir ${WORK_DIR}/units)
    file(REMOVE_RECURSE ${units_dir})
    # The tool checks that each program a unit starts is there and may be run.
    set(QUORVEL_BINDIR ${units_dir}/bin)
    set(QUORVEL_CAGE ${units_dir}/bin/cage)
    file(GLOB templates ${linux_dir}/systemd/system/*.service.in ${linux_dir}/systemd/user/*.service.in)
    if(NOT templates)
        message(FATAL_ERROR "no units in ${linux_dir}/systemd")
    endif()
    foreach(template IN LISTS templates)
        get_filename_component(scope ${template} DIRECTORY)
        get_filename_component(scope ${scope} NAME)
        get_filename_component(name ${template} NAME)
        string(REGEX REPLACE "\\.in$" "" name ${name})
        configure_file(${template} ${units_dir}/${scope}/${name} @ONLY)
        file(STRINGS ${units_dir}/${scope}/${name} starts REGEX "^Exec")
        foreach(line IN LISTS starts)
            string(REGEX MATCHALL "${units_dir}/bin/[^ ]+" programs "${line}")
            foreach(program IN LISTS programs)
                file(WRITE ${program} "#!/bin/sh\n")
                file(CHMOD ${program} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
            endforeach()
        endforeach()
        # A template is checked as the instance a user would enable.
        string(REPLACE "@.service" "@panel.service" instance ${name})
        if(scope STREQUAL "user")
            # The user manager's paths need a runtime folder, which CI's root has none of. It is
            # a short one below /tmp: the sockets of other user units live in it, and a socket's
            # path may not pass 108 bytes, which a deep build folder (a package's) would.
            execute_process(COMMAND mktemp -d /tmp/quorvel-units.XXXXXX OUTPUT_VARIABLE runtime_dir
                OUTPUT_STRIP_TRAILING_WHITESPACE)
            file(CHMOD ${runtime_dir} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
            run_tool(${CMAKE_COMMAND} -E env XDG_RUNTIME_DIR=${runtime_dir}
                ${TOOL} --user verify --man=no ${units_dir}/${scope}/${instance})
            file(REMOVE_RECURSE ${runtime_dir})
        else()
            run_tool(${TOOL} verify --man=no ${units_dir}/${scope}/${instance})
        endif()
        # Unknown keys and the like are only remarks on the output: it must be empty.
        if(NOT tool_status EQUAL 0 OR NOT tool_output STREQUAL "")
            message(FATAL_ERROR "systemd-analyze verify ${name} (status ${tool_status}):\n${tool_output}")
        endif()
    endforeach()

else()
    message(FATAL_ERROR "unknown CHECK '${CHECK}'")
endif()
