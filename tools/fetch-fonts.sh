#!/usr/bin/env bash
# Fetches the embedded fonts (Montserrat Medium/Bold/Light, Jost Black) from
# the npm registry and places them, renamed, in resources/fonts/ together with
# their SIL Open Font License texts. Re-run to refresh the committed files.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dest="$here/resources/fonts"
montserratVersion="0.4.2"
jostVersion="0.4.2"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cd "$work"
npm pack --silent "@expo-google-fonts/montserrat@$montserratVersion" "@expo-google-fonts/jost@$jostVersion" >/dev/null

mkdir montserrat jost
tar -xzf "expo-google-fonts-montserrat-$montserratVersion.tgz" -C montserrat
tar -xzf "expo-google-fonts-jost-$jostVersion.tgz" -C jost

mkdir -p "$dest"
cp montserrat/package/500Medium/Montserrat_500Medium.ttf "$dest/MontserratMedium.ttf"
cp montserrat/package/700Bold/Montserrat_700Bold.ttf "$dest/MontserratBold.ttf"
cp montserrat/package/300Light/Montserrat_300Light.ttf "$dest/MontserratLight.ttf"
cp jost/package/900Black/Jost_900Black.ttf "$dest/JostBlack.ttf"
cp montserrat/package/LICENSE_FONT "$dest/OFL-Montserrat.txt"
cp jost/package/LICENSE_FONT "$dest/OFL-Jost.txt"

ls -l "$dest"
