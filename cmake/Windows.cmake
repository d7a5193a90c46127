# Settings for the 64-bit Windows cross-build (mingw-w64, see
# cmake/mingw-w64-x86_64.cmake). Included from the top level right after
# find_package(JUCE); does nothing on other platforms.

if(NOT WIN32)
    return()
endif()

if(NOT MINGW)
    message(FATAL_ERROR "The Windows build is set up for the mingw-w64 cross toolchain only")
endif()

# Debian's JUCE leaves out its bundled zlib, libpng and libjpeg and forces their
# bundling off, so the image code links static builds of them:
# tools/build-windows-deps.sh puts libpng and libjpeg-turbo into this prefix;
# zlib is the mingw one from libz-mingw-w64-dev.
set(TRIMBEL_WINDOWS_DEPS_DIR "${CMAKE_BINARY_DIR}/deps" CACHE PATH
    "Prefix holding the static libpng and libjpeg built for Windows")

set(_trimbelMingwRoot "/usr/x86_64-w64-mingw32")
set(_trimbelWindowsLibs
    "${TRIMBEL_WINDOWS_DEPS_DIR}/lib/libpng16.a"
    "${TRIMBEL_WINDOWS_DEPS_DIR}/lib/libjpeg.a"
    "${_trimbelMingwRoot}/lib/libz.a")

foreach(lib IN LISTS _trimbelWindowsLibs ITEMS "${TRIMBEL_WINDOWS_DEPS_DIR}/include/jpegint.h")
    if(NOT EXISTS "${lib}")
        message(FATAL_ERROR "${lib} is missing: run tools/build-windows-deps.sh "
                            "${CMAKE_BINARY_DIR} (or tools/build-windows.sh) first")
    endif()
endforeach()

target_include_directories(juce_graphics INTERFACE "${TRIMBEL_WINDOWS_DEPS_DIR}/include")
# libpng needs zlib after it; z is linked once, or deflate ends up defined twice.
target_link_libraries(juce_graphics INTERFACE ${_trimbelWindowsLibs})

# No FLAC or Ogg Vorbis sources exist for Windows here; neither format is used.
target_compile_definitions(juce_audio_formats INTERFACE JUCE_USE_FLAC=0 JUCE_USE_OGGVORBIS=0)

# Link the C++ runtime, winpthread and everything else statically so that the
# .vst3 and the test programs need no DLL beyond the system's own; strip
# release builds (the symbols make the module ten times larger).
add_link_options(-static-libgcc -static-libstdc++ -static "$<$<CONFIG:Release>:-s>")

# GoogleTest for the tests, cross-built into the same prefix.
set(GTest_DIR "${TRIMBEL_WINDOWS_DEPS_DIR}/lib/cmake/GTest" CACHE PATH "GoogleTest built for Windows")

# The test programs are Windows executables: list their tests when ctest runs
# (through Wine), not after every link.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
