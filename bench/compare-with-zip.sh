#!/bin/sh
# Times wordtools converting a million pairs to and from LibreOffice's replacement table and a
# Gboard export against zip -q and unzip -p on the same member, and a million words to a
# Hunspell list against `LC_ALL=C sort -f` on them, run by run in turn, and prints the medians
# and the median ratio of each pair (goals: 2 x for the archives, 0.3 x for Hunspell).
#
#   bench/compare-with-zip.sh [COUNT [RUNS [BUILD_DIR]]]   (defaults: 1000000, 7, build/default)
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
count=${1:-1000000}
runs=${2:-7}
build=${3:-$here/build/default}

work=$(mktemp -d "${TMPDIR:-/tmp}/wordtools-zip-XXXXXX")
trap 'rm -rf "$work"' EXIT
python3 "$here/bench/compare_with_zip.py" --count "$count" --runs "$runs" --build "$build" \
    --work "$work"
