# Cross-compiles for 64-bit Windows with Debian's mingw-w64 toolchain.
# The posix thread model is named explicitly: the win32 one lacks std::mutex and
# std::thread, which JUCE needs, and the unsuffixed compiler may point at either.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TRIMBEL_MINGW_TRIPLE x86_64-w64-mingw32)

set(CMAKE_C_COMPILER   ${TRIMBEL_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TRIMBEL_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER  ${TRIMBEL_MINGW_TRIPLE}-windres)
set(CMAKE_AR           /usr/bin/${TRIMBEL_MINGW_TRIPLE}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB       /usr/bin/${TRIMBEL_MINGW_TRIPLE}-ranlib CACHE FILEPATH "")

# Headers and libraries come from the mingw sysroot and from the build's own
# dependency prefix (added by the caller through CMAKE_PREFIX_PATH); programs
# such as juceaide and pkg-config run on the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${TRIMBEL_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Run cross-built executables (try_run, test discovery) through Wine.
find_program(TRIMBEL_WINE_PROGRAM NAMES wine64 wine PATHS /usr/lib/wine)
if(TRIMBEL_WINE_PROGRAM)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${TRIMBEL_WINE_PROGRAM})
endif()
