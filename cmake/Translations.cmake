# The program's texts are German in the sources and reach the user through Qt's translation;
# each file in QUORVEL_TRANSLATIONS translates them into one more language. lrelease compiles
# them into the core as ":/i18n/quorvel-mobile_<code>.qm", where the program finds every
# language it has (platform/Translations.cpp). The target update_translations runs lupdate
# over the translated folders and brings the files up to date for a translator.

# The folders whose texts a user reads. The simulator is a developer's tool and speaks English.
set(QUORVEL_TRANSLATED_FOLDERS app dialogs gateway model platform project remote res view)
set(QUORVEL_TRANSLATIONS res/translations/quorvel-mobile_en.ts)
# Without source locations the files change only when a text does; the sources are German.
set(QUORVEL_LUPDATE_OPTIONS -locations none -no-obsolete -source-language de)

set(QUORVEL_TRANSLATED_SOURCES "")
foreach(folder ${QUORVEL_TRANSLATED_FOLDERS})
    file(GLOB_RECURSE folder_sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h)
    list(APPEND QUORVEL_TRANSLATED_SOURCES ${folder_sources})
endforeach()

qt_add_translations(quorvel_core
    TS_FILES ${QUORVEL_TRANSLATIONS}
    SOURCES ${QUORVEL_TRANSLATED_SOURCES}
    INCLUDE_DIRECTORIES ${CMAKE_CURRENT_SOURCE_DIR}
    LUPDATE_OPTIONS ${QUORVEL_LUPDATE_OPTIONS}
    RESOURCE_PREFIX /i18n)

# check_translations, also a test of the suite: every text of the sources is in each file and translated, no entry is
# left of a text the sources no longer have, and no translation lost a placeholder or mnemonic.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
    add_custom_target(check_translations
        COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/tools/check-translations.py
            --lupdate $<TARGET_FILE:Qt6::lupdate> --source-dir ${CMAKE_CURRENT_SOURCE_DIR}
            --folders ${QUORVEL_TRANSLATED_FOLDERS} --ts ${QUORVEL_TRANSLATIONS}
        VERBATIM)
endif()
