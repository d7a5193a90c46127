# JUCE's modules are compiled once into their own static library, so our strict warnings apply
# only to our code, and the plug-in, the tests and the benchmarks share one build of them.

add_library (trimbel_juce STATIC)

target_link_libraries (trimbel_juce
    PRIVATE
        juce::juce_audio_utils
        juce::juce_dsp
        juce::juce_gui_extra
    PUBLIC
        juce::juce_recommended_config_flags)

target_compile_definitions (trimbel_juce
    PUBLIC
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_VST3_CAN_REPLACE_VST2=0
        JUCE_REPORT_APP_USAGE=0
        JUCE_USE_FLAC=0
        JUCE_USE_OGGVORBIS=0
        JUCE_MODAL_LOOPS_PERMITTED=1
        JUCE_SILENCE_XCODE_15_LINKER_WARNING=1
    INTERFACE
        $<TARGET_PROPERTY:trimbel_juce,COMPILE_DEFINITIONS>)

target_include_directories (trimbel_juce
    INTERFACE
        $<TARGET_PROPERTY:trimbel_juce,INCLUDE_DIRECTORIES>)

# Debian's JUCE takes libpng and libjpeg from the system; JUCE's own targets link them, ours must too.
if (TARGET juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
    target_link_libraries (trimbel_juce PUBLIC juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
endif()

set_target_properties (trimbel_juce PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    VISIBILITY_INLINES_HIDDEN ON
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden)

if (CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 reports false dangling-pointer warnings from JUCE's ListenerList in every user.
    target_compile_options (trimbel_juce PUBLIC -Wno-dangling-pointer)
endif()

# JUCE's recommended warnings plus -Werror for our own targets. GCC 12's false dangling-pointer
# reports from JUCE's headers are switched off after them, since -Wall would turn them back on.
get_target_property (trimbelWarningFlags juce::juce_recommended_warning_flags INTERFACE_COMPILE_OPTIONS)

function (trimbel_set_strict_warnings target)
    target_compile_options (${target} PRIVATE ${trimbelWarningFlags} -Werror)
    if (CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options (${target} PRIVATE -Wno-dangling-pointer)
    endif()
endfunction()
