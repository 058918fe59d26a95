#!/bin/sh
# Draws a program's dialog on the demo device at 240x320, 320x240 and 480x640 into
# doc/screenshots/<program>-<W>x<H>.png, on Qt's offscreen platform.
#
#   scripts/screenshots.sh [PROGRAM [BUILD_DIR]]     (defaults: Complora, build/default)
#
# The demo device is copied to a temporary folder first; the sources are never touched.
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-Complora}
build=${2:-$here/build/default}
executable=$build/bin/$program
out=$here/doc/screenshots

if [ ! -x "$executable" ]; then
    echo "screenshots: $executable is not built" >&2
    exit 1
fi

device=$(mktemp -d "${TMPDIR:-/tmp}/wordtools-screenshots-XXXXXX")
trap 'rm -rf "$device"' EXIT
cp -R "$here/demo/device/." "$device/"
mkdir -p "$out"

export QT_QPA_PLATFORM=offscreen
# The offscreen platform finds no fonts of its own on some systems.
if [ -z "${QT_QPA_FONTDIR:-}" ] && [ -d /usr/share/fonts/truetype/dejavu ]; then
    export QT_QPA_FONTDIR=/usr/share/fonts/truetype/dejavu
fi

for screen in 240x320 320x240 480x640; do
    file=$out/$program-$screen.png
    "$executable" --device-root "$device" --screen "$screen" --screenshot "$file"
    echo "$file"
done
