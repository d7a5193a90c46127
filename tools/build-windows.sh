#!/usr/bin/env bash
# Builds the 64-bit Windows TRIMBEL.vst3 (Release) with the mingw-w64 cross
# toolchain into build-win/: installs the packages, cross-builds the static
# dependencies, configures and builds.
#
# Usage: tools/build-windows.sh [extra targets...]
# The bundle ends up in build-win/TRIMBEL_artefacts/Release/VST3/TRIMBEL.vst3.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TRIMBEL_WINDOWS_BUILD_DIR:-$root/build-win}"
jobs="${TRIMBEL_JOBS:-6}"

"$root/tools/install-windows-deps.sh"
"$root/tools/build-windows-deps.sh" "$build"

juceConfig="$(dpkg -L juce-modules-source | grep '/JUCEConfig.cmake$' | head -n 1)"
[ -n "$juceConfig" ] || { echo "build-windows: JUCEConfig.cmake not found" >&2; exit 1; }

launcher=()
if command -v ccache > /dev/null; then
    export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-time_macros}"
    export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DJUCE_DIR="$(dirname "$juceConfig")" \
    -DTRIMBEL_WINDOWS_DEPS_DIR="$build/deps" \
    "${launcher[@]}" > "$build/configure.log" \
    || { cat "$build/configure.log" >&2; exit 1; }

cmake --build "$build" -j "$jobs" --target TRIMBEL_VST3 "$@"

bundle="$build/TRIMBEL_artefacts/Release/VST3/TRIMBEL.vst3"
[ -f "$bundle/Contents/x86_64-win/TRIMBEL.vst3" ] \
    || { echo "build-windows: $bundle/Contents/x86_64-win/TRIMBEL.vst3 was not built" >&2; exit 1; }
echo "build-windows: built $bundle"
