# zlib and minizip. On Linux the bootstrap leaves Debian's minizip source (with our decryption patch) in a
# cache and the build compiles it; elsewhere an installed minizip is found through its CMake package
# (vcpkg: unofficial-minizip) or pkg-config.

set(ZLIB_USE_STATIC_LIBS ON)
find_package(ZLIB REQUIRED)

set(OFVIEW_MINIZIP_SOURCE_DIR "" CACHE PATH "minizip source folder (ioapi.c, unzip.c, zip.c); empty: use an installed minizip")

if(OFVIEW_MINIZIP_SOURCE_DIR)
    foreach(f ioapi.c unzip.c zip.c crypt.h)
        if(NOT EXISTS "${OFVIEW_MINIZIP_SOURCE_DIR}/${f}")
            message(FATAL_ERROR "OFVIEW_MINIZIP_SOURCE_DIR=${OFVIEW_MINIZIP_SOURCE_DIR} has no ${f}; run scripts/bootstrap")
        endif()
    endforeach()
    file(STRINGS "${OFVIEW_MINIZIP_SOURCE_DIR}/unzip.c" forced REGEX "^[ \t]*#[ \t]*define[ \t]+NOUNCRYPT")
    if(forced)
        message(FATAL_ERROR "${OFVIEW_MINIZIP_SOURCE_DIR}/unzip.c still forces NOUNCRYPT (no decryption); "
                            "apply cmake/minizip-enable-decryption.patch (scripts/bootstrap does)")
    endif()
    add_library(minizip STATIC
        ${OFVIEW_MINIZIP_SOURCE_DIR}/ioapi.c
        ${OFVIEW_MINIZIP_SOURCE_DIR}/unzip.c
        ${OFVIEW_MINIZIP_SOURCE_DIR}/zip.c)
    target_include_directories(minizip SYSTEM PUBLIC ${OFVIEW_MINIZIP_SOURCE_DIR})
    # Third-party code: full optimisation (extraction speed is decryption and inflate), its own warnings off.
    target_compile_options(minizip PRIVATE -O3 -w)
    target_link_libraries(minizip PUBLIC ZLIB::ZLIB)
    add_library(minizip::minizip ALIAS minizip)
else()
    find_package(unofficial-minizip CONFIG QUIET)
    if(TARGET unofficial::minizip::minizip)
        add_library(minizip::minizip ALIAS unofficial::minizip::minizip)
    else()
        find_package(PkgConfig REQUIRED)
        pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
        add_library(minizip::minizip ALIAS PkgConfig::MINIZIP)
    endif()
endif()
