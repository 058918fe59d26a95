#!/bin/sh
# Builds the Debian package into a temporary folder and checks it as dpkg would see it: the
# programs under /usr/lib/pocket-word-tools with links in /usr/bin, valid desktop entries,
# icons, and dependencies on the Qt 6 runtime libraries; then as Debian would take it: lintian
# finds no error, warning or hint that is not overridden with its reason, the AppStream
# metadata passes appstreamcli validate, and every man page renders without a warning.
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
# wordtools reads archives, XML and property lists through these.
for library in libqt6core6 libqt6gui6 libqt6widgets6 libzip4 libpugixml1v5 libplist3; do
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
    metainfo=$work/root/usr/share/metainfo/org.pocket_word_tools.$icon.metainfo.xml
    if [ -f "$metainfo" ]; then
        grep -q "<launchable type=\"desktop-id\">$icon.desktop</launchable>" "$metainfo" ||
            fail "the AppStream metadata of $program does not name its desktop entry"
    else
        fail "no AppStream metadata of $program"
    fi
    [ -f "$work/root/usr/share/man/man1/$program.1.gz" ] || fail "no man page of $program"
done
[ -e "$build/bin/wordtools" ] && { [ -f "$work/root/usr/share/man/man1/wordtools.1.gz" ] ||
    fail "no man page of wordtools"; }

# What Debian's tools say. lintian: an error, warning or hint (info) fails, pedantic tags are
# shown; overrides are in packaging/lintian-overrides, each with its reason.
if ! lintian --fail-on error,warning,info --pedantic --display-info "$package" \
    >"$work/lintian.log" 2>&1; then
    fail "lintian: $(grep -v '^N:' "$work/lintian.log")"
fi
grep -v '^N:' "$work/lintian.log" | grep -v '^running with root' >&2 || true
if ! appstreamcli validate --no-net --pedantic "$work"/root/usr/share/metainfo/*.xml \
    >"$work/appstream.log" 2>&1; then
    fail "appstreamcli validate: $(cat "$work/appstream.log")"
fi
for page in "$work"/root/usr/share/man/man1/*.1.gz; do
    warnings=$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man --warnings $(basename "$page"): $warnings"
    wide=$(MANWIDTH=80 LC_ALL=C.UTF-8 man -E ascii -l "$page" 2>/dev/null | awk 'length > 80')
    [ -z "$wide" ] || fail "$(basename "$page") has lines wider than 80 columns: $wide"
done

[ "$failures" -eq 0 ] || exit 1
echo "package: all good"
