#!/usr/bin/env bash
# wordtools' bash completion as a user's TAB runs it: bash-completion's own helpers loaded, the
# completion file sourced, the real wordtools on the line. File names with spaces stay one
# word, every choice of each option is offered, --kind offers every kind the program lists,
# and each subcommand offers every option its --help names.
#
#   completion-test.sh WORDTOOLS COMPLETION_FILE
set -u
wordtools=$1
completion=$2
helpers=/usr/share/bash-completion/bash_completion
[ -r "$helpers" ] || { echo "FAIL: $helpers is missing (package bash-completion)"; exit 1; }
# shellcheck source=/dev/null
source "$helpers"
# shellcheck source=/dev/null
source "$completion"

work=$(mktemp -d "${TMPDIR:-/tmp}/wordtools-completion-XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The candidates, sorted, one a line, for the line "$1" (cursor at its end), which readline
# splits into the words after it (the quotes and backslashes typed stay in a word; "=" is a
# word of its own).
complete_line() {
    COMP_LINE=$1
    COMP_POINT=${#COMP_LINE}
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _wordtools "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}" | sort
}

# expect "CANDIDATES" LINE WORD...: the candidates, separated by new lines.
expect() {
    local expected=$1 got
    shift
    got=$(complete_line "$@")
    [ "$got" = "$(printf '%s\n' "$expected" | sort)" ] ||
        fail "completing '$1': expected [$(echo $expected)], got [$(echo $got)]"
}

w=$wordtools
n=$'\n'
expect "check${n}convert${n}merge${n}show" "$w " "$w" ""
expect "merge" "$w me" "$w" me
expect "--version" "$w --v" "$w" --v
expect "new${n}old${n}rule" "$w merge --prefer " "$w" merge --prefer ""
expect "new${n}old${n}rule" "$w merge --prefer=" "$w" merge --prefer = ""
expect "keep${n}no${n}yes" "$w convert --byte-order-mark " "$w" convert --byte-order-mark ""
expect "1250${n}1251${n}1252${n}1253${n}1254${n}1257" "$w show --code-page " "$w" show --code-page ""
expect "$("$wordtools" --list-kinds)" "$w show --kind " "$w" show --kind ""
expect "$("$wordtools" --list-kinds | grep '^t')" "$w convert --to t" "$w" convert --to t
expect "$("$wordtools" --list-kinds | grep '^c')" "$w merge --from=c" "$w" merge --from = c

# Every option a subcommand's help names is offered after "-".
for command in show convert merge check; do
    offered=$(complete_line "$w $command -" "$w" "$command" -)
    for option in $("$wordtools" "$command" --help | grep -E '^ +-' |
        grep -oE -- '(^|[ ,])--?[a-z][-a-z]*' | tr -d ' ,' | sort -u); do
        grep -qx -- "$option" <<<"$offered" || fail "$command does not offer $option"
    done
done

# File names with spaces, as a device folder is full of them. (A name typed with backslashes
# is dequoted by readline's own function, which exists only in an interactive shell; that case
# was tried by hand.)
mkdir -p "$work/Program Files/TouchPal" "$work/Windows"
: >"$work/Program Files/TouchPal/user_dic.txt"
: >"$work/my words.txt"
cd "$work" || exit 1
expect "Program Files" "$w show Prog" "$w" show Prog
expect "my words.txt" "$w convert my" "$w" convert my
expect "my words.txt" "$w merge -o my" "$w" merge -o my
expect "Program Files/TouchPal" "$w show 'Program Files/T" "$w" show "'Program Files/T"

[ "$failures" -eq 0 ] || exit 1
echo "completion: all good"
