#!/bin/sh
# Times each program's start, draw and exit on a million-entry device file, and each wordtools
# job on a million entries, against `LC_ALL=C sort -f` on the same entries as lines, run by run
# in turn (sort, program, sort, program, ...), and prints the median wall time and peak memory
# of each and the median of the ratios of each pair. The programs run with --screenshot on
# Qt's offscreen platform.
#
#   bench/compare-with-sort.sh [--cores N [--first-core K]] [--only REGEX]
#                              [COUNT [RUNS [BUILD_DIR]]]
#                                          (defaults: all cores, 1000000, 7, build/default)
#
# --cores N runs every command and its sort on processors 0 to N-1 only (taskset); with
# --first-core K on processors K to K+N-1, so that two comparisons can run at once apart.
# --only REGEX keeps the table's lines (as "NAME JOB") that the extended regex matches.
#
# To add a program, give it a line in PROGRAMS below (name and the maker of its device file)
# and a maker function in bench/compare_with_sort.py; a wordtools job is a line here and an
# entry of JOBS there.
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/bench/pin-options.sh"
count=${1:-1000000}
runs=${2:-7}
build=${3:-$here/build/default}

# name  job. The programs on their device files; Glossly on an acronym file of as many
# entries, Lexidock (no list) on the demo device. wordtools: convert a text list into each
# device kind and exchange list, a TSV of pairs into an auto-correction dictionary, show a
# completion list sorted and as stored and a dictionary sorted, merge a million entries into
# a million-entry completion list, check a custom dictionary.
PROGRAMS="
Complora completion
Rectina autocorrect
Padlore phonepad
Keyweave touchpal
Orthex spellcheck
Glossly acronyms
Lexidock launcher
wordtools convert-completion
wordtools convert-autocorrect
wordtools convert-phonepad
wordtools convert-touchpal
wordtools convert-touchpal-plain
wordtools convert-custom
wordtools convert-pdl
wordtools convert-cpx
wordtools show
wordtools show-as-stored
wordtools show-autocorrect
wordtools merge
wordtools check
"

export QT_QPA_PLATFORM=offscreen
if [ -z "${QT_QPA_FONTDIR:-}" ] && [ -d /usr/share/fonts/truetype/dejavu ]; then
    export QT_QPA_FONTDIR=/usr/share/fonts/truetype/dejavu
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/wordtools-compare-XXXXXX")
trap 'rm -rf "$work"' EXIT

if [ -n "$only" ]; then
    PROGRAMS=$(echo "$PROGRAMS" | grep -E -- "$only" || true)
fi
echo "$PROGRAMS" | python3 "$here/bench/compare_with_sort.py" --cores "$cores" --first-core "$first" \
    --count "$count" --runs "$runs" --build "$build" --demo "$here/demo/device" --work "$work"
