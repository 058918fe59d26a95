#!/bin/sh
# Renders the programs' icons from their drawings in icons/hicolor/scalable/apps into the PNG
# sizes a desktop uses (icons/hicolor/<N>x<N>/apps). The PNGs are kept in the sources, so the
# build needs no converter; run this after changing a drawing. Needs rsvg-convert
# (librsvg2-bin).
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
icons=$here/icons/hicolor
for svg in "$icons"/scalable/apps/*.svg; do
    name=$(basename "$svg" .svg)
    for size in 16 22 24 32 48 64 128 256; do
        mkdir -p "$icons/${size}x${size}/apps"
        rsvg-convert --width "$size" --height "$size" --format png \
            --output "$icons/${size}x${size}/apps/$name.png" "$svg"
    done
done
