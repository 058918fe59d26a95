#!/bin/sh
# Builds the Debian package into a temporary folder and checks it as dpkg would see it: the
# programs under /usr/lib/pocket-word-tools with links in /usr/bin, valid desktop entries,
# icons, and dependencies on the Qt 6 runtime libraries.
#
#   package-test.sh BUILD_DIR
set -eu

build=$(cd "$1" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/wordtools-package-XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; exit 1; }
package=$(ls "$work"/out/pocket-word-tools_*.deb)
dpkg-deb -x "$package" "$work/root"
depends=$(dpkg-deb -f "$package" Depends)
for library in libqt6core6 libqt6gui6 libqt6widgets6; do
    case "$depends" in
        *"$library"*) ;;
        *) fail "the package does not depend on $library: $depends" ;;
    esac
done

for program in Complora Rectina Keyweave Padlore Orthex Glossly Lexidock; do
    [ -e "$build/bin/$program" ] || continue
    icon=$(echo "$program" | tr 'A-Z' 'a-z')
    [ -x "$work/root/usr/lib/pocket-word-tools/$program" ] || fail "$program is not in the package"
    [ "$(readlink "$work/root/usr/bin/$program")" = "../lib/pocket-word-tools/$program" ] ||
        fail "/usr/bin/$program is not a link to the program"
    desktop-file-validate "$work/root/usr/share/applications/$icon.desktop" ||
        fail "the desktop entry of $program is not valid"
    [ -f "$work/root/usr/share/icons/hicolor/48x48/apps/$icon.png" ] || fail "no icon of $program"
done

if [ -e "$build/bin/wordtools" ]; then
    gzip -t "$work/root/usr/share/man/man1/wordtools.1.gz" ||
        fail "the wordtools man page is not in the package, compressed"
fi

[ "$failures" -eq 0 ] || exit 1
echo "package: all good"
