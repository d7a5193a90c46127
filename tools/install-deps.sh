#!/usr/bin/env bash
# Installs what the Linux build and tests need on a fresh Debian machine; skips what is there.
set -euo pipefail

# fonts-dejavu-core: the fallback font for characters the embedded fonts lack (tests draw Hebrew and
# Armenian preset names with it). liblilv-dev and x42-plugins: the benchmark hosts two LV2 plug-ins
# through lilv for comparison. openbox and libxtst-dev: the host test clicks and types into the
# editor with XTest under a real window manager.
packages=(juce-modules-source patch ninja-build ccache pkg-config cmake g++ libgtest-dev libbenchmark-dev xvfb xauth x11-utils clang-format
          fonts-dejavu-core liblilv-dev x42-plugins openbox libxtst-dev)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

if [ ${#missing[@]} -gt 0 ]; then
    sudo_cmd=""
    [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
    $sudo_cmd apt-get -o DPkg::Lock::Timeout=900 update -qq
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
fi
