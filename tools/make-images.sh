#!/usr/bin/env bash
# Regenerates resources/images/ with the image generator in tools/imagegen.
# Needs the fonts in resources/fonts/ (tools/fetch-fonts.sh). Pass a folder to also
# write mock-ups of the whole editor and full-size details of the background there.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-imagegen"

export CCACHE_SLOPPINESS=time_macros
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S "$root/tools/imagegen" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
cmake --build "$build"

"$build/trimbel_imagegen_artefacts/Release/trimbel_imagegen" "$root/resources/fonts" "$root/resources/images" "$@"
