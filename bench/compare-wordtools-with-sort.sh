#!/bin/sh
# wordtools against LC_ALL=C sort -f on the same lines, side by side in one hyperfine run, so the
# figures are ratios to a yardstick measured on the same machine at the same time:
#   1. convert a million-word text list into a completion list (dyncompdict.dat);
#   2. convert a million-pair TSV into an auto-correction dictionary;
#   3. merge a million entries into a million-entry completion list (goal: under a second).
# Goal for 1 and 2: at most 0.3 x the time of sort -f on the same lines.
#
#   bench/compare-wordtools-with-sort.sh [BUILD_DIR] [COUNT]
set -eu
build=${1:-build/default}
count=${2:-1000000}
wordtools=$(cd "$build/bin" && pwd)/wordtools
[ -x "$wordtools" ] || { echo "no $wordtools: build first" >&2; exit 2; }
command -v hyperfine >/dev/null || { echo "hyperfine is needed (apt-get install hyperfine)" >&2; exit 2; }
work=$(mktemp -d "${TMPDIR:-/tmp}/wordtools-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

# Distinct words of 4 to 12 letters in mixed case, reproducibly; the pairs' correct words are
# the words in small letters and an "x"; the merge input half overlaps the target.
awk -v n="$count" 'BEGIN {
    srand(1); letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
    while (made < n) {
        length_ = 4 + int(rand() * 9); w = ""
        for (i = 0; i < length_; i++) w = w substr(letters, 1 + int(rand() * 52), 1)
        if (!(w in seen)) { seen[w] = 1; made++; print w }
    }
}' >words.txt
awk '{ print $0 "\t" tolower($0) "x" }' words.txt >pairs.tsv
"$wordtools" convert words.txt dyncompdict.dat
awk -v n="$count" 'NR % 2 == 0 { print $0 "\t" (3 + NR % 120) } END {
    for (i = 0; i < n / 2; i++) print "new" i "word\t50" }' words.txt >more.tsv

hyperfine --warmup 1 --runs 5 --export-markdown results.md -N \
    -n "sort -f words" "env LC_ALL=C sort -f words.txt -o sorted-words.txt" \
    -n "convert words -> completion" "$wordtools convert words.txt out/dyncompdict.dat" \
    -n "sort -f pairs" "env LC_ALL=C sort -f pairs.tsv -o sorted-pairs.tsv" \
    -n "convert pairs -> autocorrect" "$wordtools convert pairs.tsv out/autocorrect.txt" \
    -n "merge 1M into 1M" "$wordtools merge -o out/merged.dat dyncompdict.dat more.tsv" \
    --prepare "mkdir -p out" >/dev/null
cat results.md
# The ratios the goals are stated in.
awk -F'|' '/^\| `/ { name = $2; gsub(/^ *`|` *$/, "", name); mean[name] = $3 + 0 }
END {
    printf "\nconvert words / sort -f: %.2f (goal 0.3)\n", mean["convert words -> completion"] / mean["sort -f words"]
    printf "convert pairs / sort -f: %.2f (goal 0.3)\n", mean["convert pairs -> autocorrect"] / mean["sort -f pairs"]
    printf "merge 1M into 1M: %.0f ms (goal under 1000)\n", mean["merge 1M into 1M"]
}' results.md
