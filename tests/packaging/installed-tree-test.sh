#!/bin/sh
# Installs the suite into a temporary prefix and checks what a desktop finds there: each built
# program side by side in the programs' folder with a link in bin, its desktop entry (valid)
# and its icon at every size; then runs the installed Lexidock (through its link in bin) on a
# copy of the demo device, driven by the launchdriver plugin, and checks that every tool it
# launches is started from the installed folder, on the same device and without arguments,
# and that a tool not installed gets its message; then once more as the desktop entries start
# it, on the user's own device folder.
#
#   installed-tree-test.sh BUILD_DIR SOURCE_DIR PLUGIN_DIR
set -eu

build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
plugins=$(cd "$3" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/wordtools-installed-XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
programs=$prefix/lib/pocket-word-tools
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

cmake --install "$build" --prefix "$prefix" >"$work/install.log"

[ -x "$programs/Lexidock" ] || { echo "FAIL: Lexidock is not installed" >&2; exit 1; }
# wordtools beside the programs, its link, man page and completion; the installed one runs.
[ -x "$programs/wordtools" ] || fail "wordtools is not in $programs"
"$prefix/bin/wordtools" convert --help >/dev/null || fail "bin/wordtools does not run"
gzip -dc "$prefix/share/man/man1/wordtools.1.gz" | grep -q '^\.SH "WORDTOOLS MERGE"' ||
    fail "the wordtools man page lacks merge"
grep -q 'complete .* wordtools' "$prefix/share/bash-completion/completions/wordtools" ||
    fail "the wordtools bash completion is not installed"
for program in Complora Rectina Keyweave Padlore Orthex Glossly Lexidock; do
    [ -e "$build/bin/$program" ] || continue
    icon=$(echo "$program" | tr 'A-Z' 'a-z')
    [ -x "$programs/$program" ] || fail "$program is not in $programs"
    gzip -dc "$prefix/share/man/man1/$program.1.gz" | grep -q '^\.SH FILES' ||
        fail "$program has no man page with its files"
    [ "$(readlink -f "$prefix/bin/$program")" = "$(readlink -f "$programs/$program")" ] ||
        fail "bin/$program does not lead to $programs/$program"
    entry=$prefix/share/applications/$icon.desktop
    if [ -f "$entry" ]; then
        desktop-file-validate "$entry" || fail "$entry is not valid"
        grep -qx "Exec=$program --user-device" "$entry" || fail "$entry does not start $program"
        grep -qx "Icon=$icon" "$entry" || fail "$entry does not name the icon $icon"
    else
        fail "no desktop entry $entry"
    fi
    for size in 16x16 22x22 24x24 32x32 48x48 64x64 128x128 256x256; do
        [ -f "$prefix/share/icons/hicolor/$size/apps/$icon.png" ] || fail "no $size icon of $program"
    done
    [ -f "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon of $program"
done
if [ -e "$build/bin/Glossly" ]; then
    [ -f "$programs/acronym.xml" ] || fail "acronym.xml is not beside the programs"
fi

# The installed Lexidock launches every tool: the six menu items, then the six tabs.
device=$work/device
cp -R "$source/demo/device" "$device"
log=$work/driver.log
: >"$log"
expected=$work/expected.log
: >"$expected"
for round in menu tabs; do
    for tool in Complora Padlore Rectina Orthex Keyweave Glossly; do
        if [ -x "$programs/$tool" ]; then
            echo "started $tool from $programs on $device with 0 arguments and 8 icon sizes" >>"$expected"
        else
            echo "message $tool cannot be found!" >>"$expected"
        fi
    done
done
echo done >>"$expected"

unset WORDTOOLS_DEVICE_ROOT WORDTOOLS_DEVICE_PROFILE
(
    cd "$work"
    QT_QPA_PLATFORM=offscreen QT_PLUGIN_PATH=$plugins QT_QPA_GENERIC_PLUGINS=launchdriver \
        WORDTOOLS_DRIVER_LOG=$log timeout 120 "$prefix/bin/Lexidock" --device-root "$device" \
        >"$work/lexidock.out" 2>&1
) || fail "Lexidock ended with status $? ($(cat "$work/lexidock.out"))"
# The last tools started may still be writing.
sleep 1
if ! diff -u "$expected" "$log"; then
    fail "the installed Lexidock did not launch the tools as expected"
fi

# Started as the desktop entries start it, Lexidock makes the user's device folder from the
# installed demo device, and the tools it starts work on that one.
user_device=$work/home/.local/share/pocket-word-tools/device
: >"$log"
(
    cd /
    env -u XDG_DATA_HOME HOME="$work/home" QT_QPA_PLATFORM=offscreen QT_PLUGIN_PATH=$plugins \
        QT_QPA_GENERIC_PLUGINS=launchdriver WORDTOOLS_DRIVER_LOG=$log \
        timeout 120 "$prefix/bin/Lexidock" --user-device >"$work/lexidock.out" 2>&1
) || fail "Lexidock --user-device ended with status $? ($(cat "$work/lexidock.out"))"
sleep 1
cmp -s "$source/demo/device/Windows/dyncompdict.dat" "$user_device/Windows/dyncompdict.dat" ||
    fail "the user's device folder is not a copy of the demo device"
grep -qx "started Complora from $programs on $user_device with 0 arguments and 8 icon sizes" "$log" ||
    fail "Complora was not started on the user's device folder: $(cat "$log")"

[ "$failures" -eq 0 ] || exit 1
echo "installed tree: all good"
