# A manual page as Debian's tools read it: mandoc -Tlint finds nothing in it, not even a
# matter of style, and every option the program's --help lists is described in it.
#
#   cmake -DMANDOC=mandoc -DPAGE=quorvel-mobile.1 -DPROGRAM=quorvel-mobile -P CheckManPage.cmake
cmake_minimum_required(VERSION 3.22)

execute_process(COMMAND ${MANDOC} -Tlint -W style ${PAGE}
    OUTPUT_VARIABLE lint ERROR_VARIABLE lint_errors RESULT_VARIABLE lint_result)
if(NOT lint_result EQUAL 0 OR NOT "${lint}${lint_errors}" STREQUAL "")
    message(FATAL_ERROR "mandoc -Tlint on ${PAGE} (status ${lint_result}):\n${lint}${lint_errors}")
endif()

execute_process(COMMAND ${PROGRAM} --help
    OUTPUT_VARIABLE help ERROR_VARIABLE help_errors RESULT_VARIABLE help_result)
if(NOT help_result EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --help ended with ${help_result}:\n${help_errors}")
endif()
string(REGEX MATCHALL "--[a-z][a-z0-9-]*" options "${help}")
list(REMOVE_DUPLICATES options)
if(NOT options)
    message(FATAL_ERROR "${PROGRAM} --help lists no option:\n${help}")
endif()
file(READ ${PAGE} page)
string(REPLACE "\\-" "-" page "${page}")
set(missing "")
foreach(option ${options})
    string(REGEX MATCH "(^|[^a-z0-9-])${option}([^a-z0-9-]|$)" found "${page}")
    if(NOT found)
        list(APPEND missing ${option})
    endif()
endforeach()
if(missing)
    message(FATAL_ERROR "${PAGE} does not describe ${missing}, which ${PROGRAM} --help lists")
endif()
message(STATUS "${PAGE}: mandoc finds nothing; it describes ${options}")
