#!/bin/sh
# Times each program's start, draw and exit on a million-entry device file against
# `LC_ALL=C sort -f` on the same words, run by run in turn (sort, program, sort, program, ...),
# and prints the median wall time and peak memory of each and the median of the ratios of
# each pair. The programs run with --screenshot on Qt's offscreen platform.
#
#   bench/compare-with-sort.sh [COUNT [RUNS [BUILD_DIR]]]   (defaults: 1000000, 7, build/default)
#
# To add a program, give it a line in PROGRAMS below (name, the maker of its device file and
# the words its yardstick sorts) and a maker function in bench/compare_with_sort.py.
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
count=${1:-1000000}
runs=${2:-7}
build=${3:-$here/build/default}

# name  input-kind. wordtools: convert a text list into a completion list, a TSV of pairs into
# an auto-correction dictionary (goal for both: at most 0.3 x sort), and merge a million
# entries into a million-entry completion list (goal: under a second).
PROGRAMS="
Complora completion
Rectina autocorrect
Padlore phonepad
Keyweave touchpal
Orthex spellcheck
wordtools text-words
wordtools tsv-pairs
wordtools merge
"

export QT_QPA_PLATFORM=offscreen
if [ -z "${QT_QPA_FONTDIR:-}" ] && [ -d /usr/share/fonts/truetype/dejavu ]; then
    export QT_QPA_FONTDIR=/usr/share/fonts/truetype/dejavu
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/wordtools-compare-XXXXXX")
trap 'rm -rf "$work"' EXIT

echo "$PROGRAMS" | python3 "$here/bench/compare_with_sort.py" \
    --count "$count" --runs "$runs" --build "$build" --demo "$here/demo/device" --work "$work"
