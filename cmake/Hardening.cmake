# The hardening Debian's dpkg-buildflags gives a package (stack protector, FORTIFY, format
# checks, PIE, RELRO, BIND_NOW), so a plain build and the packaged one carry the same
# protection. Included after the sanitizer options and before the first target.

# qt_standard_project_setup() gives installed programs an $ORIGIN search path for libraries.
# The programs link only system libraries, so such a path would only let a library placed
# beside them be loaded in their stead.
set(CMAKE_SKIP_INSTALL_RPATH ON)

# The sanitizer and fuzz builds are test builds: ASan replaces the very functions FORTIFY
# wraps and reports through its own checks, so they stay as they are.
if(QUORVEL_SANITIZE OR QUORVEL_BUILD_FUZZ)
    return()
endif()

add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)

# FORTIFY needs an optimized build (glibc warns without one). A definition that already comes
# from the flags, as in a package build, is left alone: a second, different one would warn.
string(TOUPPER "${CMAKE_BUILD_TYPE}" quorvel_build_type)
if(NOT "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${quorvel_build_type}}" MATCHES "_FORTIFY_SOURCE")
    add_compile_options($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-D_FORTIFY_SOURCE=2>)
endif()

# Everything compiles with -fPIC, which Qt asks for (it is built with reduced relocations, so
# -fPIE would be refused); executables are linked as PIE.
add_link_options(-Wl,-z,relro -Wl,-z,now $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-pie>)
