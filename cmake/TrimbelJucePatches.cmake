# Debian's JUCE 7.0.5 VST3 client has faults our plug-in must not ship (README, "Patched JUCE
# files"). At configure time the affected files are copied from the packaged modules into the
# build folder and the patches in cmake/juce-patches are applied to the copies; the plug-in's
# VST3 wrapper then compiles against them. The packaged modules themselves stay untouched.

set (trimbelJucePatches
    "${CMAKE_CURRENT_LIST_DIR}/juce-patches/0001-vst3-client-check-private-data-tail.patch"
    "${CMAKE_CURRENT_LIST_DIR}/juce-patches/0002-vst3-client-read-only-known-private-data.patch"
    "${CMAKE_CURRENT_LIST_DIR}/juce-patches/0003-vst3-common-no-mapping-copy-per-block.patch"
    "${CMAKE_CURRENT_LIST_DIR}/juce-patches/0004-vst3-client-split-blocks-longer-than-prepared.patch"
    "${CMAKE_CURRENT_LIST_DIR}/juce-patches/0005-gui-basics-free-window-colormap.patch"
    "${CMAKE_CURRENT_LIST_DIR}/juce-patches/0006-vst3-common-process-in-host-output-buffers.patch"
    "${CMAKE_CURRENT_LIST_DIR}/juce-patches/0007-vst3-client-restart-on-the-hosts-thread.patch"
    "${CMAKE_CURRENT_LIST_DIR}/juce-patches/0008-gui-basics-no-display-without-display-variable.patch"
    "${CMAKE_CURRENT_LIST_DIR}/juce-patches/0009-vst3-client-unregister-controller-from-processor.patch"
    "${CMAKE_CURRENT_LIST_DIR}/juce-patches/0010-vst3-client-pass-values-on-when-the-host-stops-processing.patch")

# The client module is copied whole, since its wrapper includes its siblings by relative path;
# of the hosting module only the header the wrapper includes through the include path.
set (trimbelJuceCopiedModules juce_audio_plugin_client juce_gui_basics)
set (trimbelJuceCopiedFiles juce_audio_processors/format_types/juce_VST3Common.h)

set (TRIMBEL_PATCHED_JUCE_DIR "${CMAKE_BINARY_DIR}/juce-patched")
set (trimbelJuceStagingDir "${CMAKE_BINARY_DIR}/juce-patched-staging")

# A build-host tool, also when cross-compiling with a find root.
find_program (TRIMBEL_PATCH_EXECUTABLE patch NO_CMAKE_FIND_ROOT_PATH)
if (NOT TRIMBEL_PATCH_EXECUTABLE)
    message (FATAL_ERROR "The 'patch' program is needed to patch JUCE (tools/install-deps.sh installs it).")
endif()

set_property (DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${trimbelJucePatches})

# Patch a fresh copy on every configure, then copy only what changed over the tree the build
# uses, so an unchanged configure does not make the wrapper recompile.
file (REMOVE_RECURSE "${trimbelJuceStagingDir}")

foreach (module IN LISTS trimbelJuceCopiedModules)
    file (COPY "${JUCE_MODULES_DIR}/${module}" DESTINATION "${trimbelJuceStagingDir}")
endforeach()

foreach (relativePath IN LISTS trimbelJuceCopiedFiles)
    get_filename_component (relativeDir "${relativePath}" DIRECTORY)
    file (COPY "${JUCE_MODULES_DIR}/${relativePath}" DESTINATION "${trimbelJuceStagingDir}/${relativeDir}")
endforeach()

foreach (patchFile IN LISTS trimbelJucePatches)
    execute_process (
        COMMAND "${TRIMBEL_PATCH_EXECUTABLE}" -p1 --batch --forward --no-backup-if-mismatch
                --reject-file=- --input "${patchFile}"
        WORKING_DIRECTORY "${trimbelJuceStagingDir}"
        RESULT_VARIABLE patchResult
        OUTPUT_VARIABLE patchOutput
        ERROR_VARIABLE patchOutput)

    if (NOT patchResult EQUAL 0)
        message (FATAL_ERROR "Could not apply ${patchFile} to the JUCE modules in ${JUCE_MODULES_DIR}:\n${patchOutput}")
    endif()
endforeach()

file (GLOB_RECURSE stagedFiles LIST_DIRECTORIES FALSE RELATIVE "${trimbelJuceStagingDir}" "${trimbelJuceStagingDir}/*")

foreach (relativePath IN LISTS stagedFiles)
    get_filename_component (relativeDir "${relativePath}" DIRECTORY)
    file (MAKE_DIRECTORY "${TRIMBEL_PATCHED_JUCE_DIR}/${relativeDir}")
    file (COPY_FILE "${trimbelJuceStagingDir}/${relativePath}" "${TRIMBEL_PATCHED_JUCE_DIR}/${relativePath}"
          ONLY_IF_DIFFERENT)
endforeach()

file (REMOVE_RECURSE "${trimbelJuceStagingDir}")

# Every plug-in wrapper target compiles the client sources from the patched copy.
foreach (wrapperTarget IN ITEMS juce_audio_plugin_client_VST3 juce_audio_plugin_client_utils)
    get_target_property (wrapperSources ${wrapperTarget} INTERFACE_SOURCES)
    list (TRANSFORM wrapperSources REPLACE "^.*/juce_audio_plugin_client/" "${TRIMBEL_PATCHED_JUCE_DIR}/juce_audio_plugin_client/")
    set_target_properties (${wrapperTarget} PROPERTIES INTERFACE_SOURCES "${wrapperSources}")
endforeach()

# Our JUCE library compiles the GUI module from the patched copy; any other user of the module
# (the host test's own JUCE, which stands in for a host) keeps the packaged sources.
get_target_property (guiSources juce_gui_basics INTERFACE_SOURCES)
set (trimbelGuiSources)
foreach (source IN LISTS guiSources)
    string (REGEX REPLACE "^.*/juce_gui_basics/" "${TRIMBEL_PATCHED_JUCE_DIR}/juce_gui_basics/" patchedSource "${source}")
    list (APPEND trimbelGuiSources "$<IF:$<BOOL:$<TARGET_PROPERTY:TRIMBEL_PATCHED_JUCE_GUI>>,${patchedSource},${source}>")
endforeach()
set_target_properties (juce_gui_basics PROPERTIES INTERFACE_SOURCES "${trimbelGuiSources}")
set_target_properties (trimbel_juce PROPERTIES TRIMBEL_PATCHED_JUCE_GUI ON)

# Puts the patched copies first on the include path of a plug-in's shared-code target and of its
# VST3 target, so every client header comes from the copy (the copies and the packaged files must
# never meet in one translation unit) and the wrapper's
# <juce_audio_processors/format_types/juce_VST3Common.h> is the patched header.
function (trimbel_use_patched_juce sharedCodeTarget)
    foreach (target IN ITEMS ${sharedCodeTarget} ${sharedCodeTarget}_VST3)
        if (TARGET ${target})
            target_include_directories (${target} BEFORE PRIVATE "${TRIMBEL_PATCHED_JUCE_DIR}")
        endif()
    endforeach()
endfunction()
