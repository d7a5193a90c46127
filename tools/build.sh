#!/usr/bin/env bash
# Builds the plug-in (Release) and installs the bundle into ~/.vst3, where Linux hosts look.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

"$root/tools/install-deps.sh"

export CCACHE_SLOPPINESS=time_macros
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
build="$root/build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache \
      -DTRIMBEL_BUILD_TESTS=OFF
cmake --build "$build" --target TRIMBEL_VST3

mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/TRIMBEL.vst3"
cp -R "$build/TRIMBEL_artefacts/Release/VST3/TRIMBEL.vst3" "$HOME/.vst3/"
echo "Installed $HOME/.vst3/TRIMBEL.vst3"
