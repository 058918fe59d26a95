#!/bin/sh
# Times each program's start on its small list (the demo device: start, draw, screenshot,
# exit) against the Qt label floor (bench/QtLabelFloor.cpp: a label shown, drawn and saved
# the same way), run by run in turn (floor, program, floor, program, ...), and prints the
# median wall time and peak memory of each and the median of the ratios of each pair. Both run
# with --screenshot on Qt's offscreen platform.
#
#   bench/compare-start-with-floor.sh [--cores N [--first-core K]] [--only REGEX]
#                                     [RUNS [BUILD_DIR]]   (defaults: all cores, 31, build/default)
#
# --cores N runs the program and the floor on processors 0 to N-1 only (taskset); with
# --first-core K on processors K to K+N-1. --only REGEX keeps the programs it matches.
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/bench/pin-options.sh"
runs=${1:-31}
build=${2:-$here/build/default}

PROGRAMS="Complora Rectina Padlore Keyweave Orthex Glossly Lexidock"
if [ -n "$only" ]; then
    PROGRAMS=$(echo "$PROGRAMS" | tr ' ' '\n' | grep -E -- "$only" || true)
fi

export QT_QPA_PLATFORM=offscreen
if [ -z "${QT_QPA_FONTDIR:-}" ] && [ -d /usr/share/fonts/truetype/dejavu ]; then
    export QT_QPA_FONTDIR=/usr/share/fonts/truetype/dejavu
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/wordtools-start-XXXXXX")
trap 'rm -rf "$work"' EXIT

python3 "$here/bench/compare_start_with_floor.py" --cores "$cores" --first-core "$first" \
    --runs "$runs" --build "$build" --demo "$here/demo/device" --work "$work" $PROGRAMS
