#!/usr/bin/env bash
# Installs the Debian packages the Windows x64 cross-build and its Wine tests need.
# Idempotent: packages already present are skipped, and apt-get update runs at most once.
set -euo pipefail

packages=(
    g++-mingw-w64-x86-64-posix   # posix thread model: JUCE needs std::mutex/std::thread
    libz-mingw-w64-dev           # zlib for JUCE's PNG/zip code
    wine64 wine                  # runs the cross-built host test
    xvfb                         # display for editor tests under Wine
    dpkg-dev                     # apt-get source unpacks the libpng/libjpeg-turbo sources
    googletest                   # GoogleTest sources, cross-built for the Windows tests
    cmake ninja-build
    nasm                         # libjpeg-turbo's SIMD code
    patch                        # the build patches copies of some JUCE files
    ccache
    juce-modules-source          # module sources, CMake config and the Linux juceaide
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null | grep -qx installed; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "install-windows-deps: all packages present"
    exit 0
fi

echo "install-windows-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
"${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq
"${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
