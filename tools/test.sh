#!/usr/bin/env bash
# Builds the plug-in, the tests and the benchmarks, then runs every test; then does the same for
# the Windows x64 bundle, cross-built in build-win/ and tested under Wine.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

"$root/tools/install-deps.sh"
"$root/tools/check-format.sh"

export CCACHE_SLOPPINESS=time_macros
build="$root/build-tests"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache \
      -DTRIMBEL_BUILD_TESTS=ON
cmake --build "$build"

cd "$build"
ctest --output-on-failure -j "$(nproc)"

"$root/tools/test-windows.sh"
