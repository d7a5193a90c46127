#!/usr/bin/env bash
# Cross-builds the static libraries the Windows build needs into <build dir>/deps:
# libpng and libjpeg-turbo (Debian's JUCE does not bundle them) from Debian's
# own source packages, and GoogleTest for the tests from Debian's googletest
# sources in /usr/src. zlib comes from libz-mingw-w64-dev.
#
# Usage: tools/build-windows-deps.sh [build dir, default build-win]
#
# The sources are fetched with apt-get source through a private deb-src list and
# private apt state inside the build folder; the system's apt configuration is
# left alone. Skipped when the prefix already holds all libraries.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
buildDir="$(realpath -m "${1:-$root/build-win}")"
prefix="$buildDir/deps"
work="$buildDir/deps-src"
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
mingwRoot=/usr/x86_64-w64-mingw32
jobs="${TRIMBEL_JOBS:-6}"

if [ -f "$prefix/lib/libpng16.a" ] && [ -f "$prefix/lib/libjpeg.a" ] \
    && [ -f "$prefix/include/jpegint.h" ] && [ -f "$prefix/include/png.h" ] \
    && [ -f "$prefix/lib/libgtest.a" ] && [ -f "$prefix/lib/cmake/GTest/GTestConfig.cmake" ]; then
    echo "build-windows-deps: $prefix is up to date"
    exit 0
fi

for tool in x86_64-w64-mingw32-gcc-posix cmake ninja nasm dpkg-source; do
    command -v "$tool" > /dev/null || { echo "build-windows-deps: $tool missing; run tools/install-windows-deps.sh" >&2; exit 1; }
done
[ -f "$mingwRoot/lib/libz.a" ] || { echo "build-windows-deps: libz-mingw-w64-dev missing" >&2; exit 1; }
gtestSrc=/usr/src/googletest
[ -f "$gtestSrc/CMakeLists.txt" ] || { echo "build-windows-deps: googletest missing" >&2; exit 1; }

# --- fetch the Debian sources with private apt state -------------------------
apt="$work/apt"
mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/sources.list.d"
# The same Debian mirror the system's own sources use, when one is named there.
systemUri="$(cat /etc/apt/sources.list.d/*.sources 2> /dev/null \
    | sed -n 's|^URIs:[[:space:]]*\([^[:space:]]*/debian\)/\{0,1\}$|\1|p' | head -n 1 || true)"
if [ -z "$systemUri" ]; then
    systemUri="$(sed -n 's|^deb[[:space:]]\{1,\}\(\[[^]]*\][[:space:]]\{1,\}\)\{0,1\}\([^[:space:]]*/debian\)/\{0,1\}[[:space:]].*|\2|p' \
        /etc/apt/sources.list 2> /dev/null | head -n 1 || true)"
fi
debianUri="${TRIMBEL_DEBIAN_URI:-${systemUri:-http://deb.debian.org/debian}}"
suite="${TRIMBEL_DEBIAN_SUITE:-$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")}"
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $debianUri $suite main" \
    > "$apt/sources.list"

aptOpts=(
    -o "Dir::Etc::SourceList=$apt/sources.list"
    -o "Dir::Etc::SourceParts=$apt/sources.list.d"
    -o "Dir::State::Lists=$apt/lists"
    -o "Dir::Cache=$apt/cache"
    -o "APT::Sandbox::User=root"
    -o "Debug::NoLocking=1"
)

fetchSource()
{
    local package="$1"
    local existing
    existing="$(find "$work" -maxdepth 1 -type d -name "$package-*" | head -n 1)"
    if [ -n "$existing" ]; then
        echo "$existing"
        return
    fi
    (cd "$work" && apt-get "${aptOpts[@]}" -qq source "$package" > /dev/null)
    find "$work" -maxdepth 1 -type d -name "$package-*" | head -n 1
}

if [ ! -f "$apt/lists/.updated" ]; then
    apt-get "${aptOpts[@]}" -qq update
    touch "$apt/lists/.updated"
fi

pngSrc="$(fetchSource libpng1.6)"
jpegSrc="$(fetchSource libjpeg-turbo)"
[ -d "$pngSrc" ] && [ -d "$jpegSrc" ] || { echo "build-windows-deps: apt-get source failed" >&2; exit 1; }
echo "build-windows-deps: sources $(basename "$pngSrc"), $(basename "$jpegSrc")"

commonCMake=(
    -G Ninja -Wno-dev
    -DCMAKE_TOOLCHAIN_FILE="$toolchain"
    -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_INSTALL_PREFIX="$prefix"
    -DCMAKE_POSITION_INDEPENDENT_CODE=ON
)

# --- libpng ------------------------------------------------------------------
cmake -S "$pngSrc" -B "$work/build-png" "${commonCMake[@]}" \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_BUILD_ZLIB=OFF -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=ON \
    -DZLIB_INCLUDE_DIR="$mingwRoot/include" -DZLIB_LIBRARY="$mingwRoot/lib/libz.a" > "$work/png-configure.log"
cmake --build "$work/build-png" -j "$jobs" > "$work/png-build.log"
cmake --install "$work/build-png" > /dev/null

# --- libjpeg-turbo -----------------------------------------------------------
cmake -S "$jpegSrc" -B "$work/build-jpeg" "${commonCMake[@]}" \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_JPEG8=OFF \
    -DWITH_SIMD=ON -DCMAKE_ASM_NASM_COMPILER=nasm > "$work/jpeg-configure.log"
cmake --build "$work/build-jpeg" -j "$jobs" --target jpeg-static > "$work/jpeg-build.log"
# Install by hand: the full install also builds the command-line tools.
install -d "$prefix/include" "$prefix/lib"
install -m 644 "$work/build-jpeg/libjpeg.a" "$prefix/lib/libjpeg.a"
install -m 644 "$work/build-jpeg/jconfig.h" "$jpegSrc/jpeglib.h" "$jpegSrc/jmorecfg.h" \
    "$jpegSrc/jerror.h" "$prefix/include/"
# JUCE's JPEG loader defines JPEG_INTERNALS, so jpeglib.h pulls in jpegint.h.
install -m 644 "$jpegSrc/jpegint.h" "$prefix/include/"
# JUCE includes jpeglib.h inside its own namespace after <windows.h>; the stock
# header then skips its boolean typedef because rpcndr.h already declared one
# at global scope, and JUCE's "using jpeglibNamespace::boolean" fails. Declare it
# unconditionally (rpcndr's is the same unsigned char, so the ABI is unchanged).
sed -i 's|^#ifndef __RPCNDR_H__.*$|#if 1 /* declared in this scope even after rpcndr.h */|' \
    "$prefix/include/jconfig.h"
grep -q "declared in this scope" "$prefix/include/jconfig.h" \
    || { echo "build-windows-deps: jconfig.h boolean guard not found" >&2; exit 1; }

# --- GoogleTest ----------------------------------------------------------------
cmake -S "$gtestSrc" -B "$work/build-gtest" "${commonCMake[@]}" \
    -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON -Dgtest_build_tests=OFF > "$work/gtest-configure.log"
cmake --build "$work/build-gtest" -j "$jobs" > "$work/gtest-build.log"
cmake --install "$work/build-gtest" > /dev/null

echo "build-windows-deps: installed into $prefix"
ls -l "$prefix/lib"
