#!/usr/bin/env bash
# Sets up the machine, builds the suite and starts a program on the demo device.
# Usage: scripts/run-demo.sh [Program] [host options...]   (default program: Lexidock, which
# starts the others on the same device)
#
# The demo device in demo/device is copied to build/demo-device first (only when that copy does
# not exist yet, so edits survive between runs; delete it to start afresh). The sources are never
# edited. Without a display, set QT_QPA_PLATFORM=vnc and connect a VNC viewer to port 5900, or
# QT_QPA_PLATFORM=offscreen with --screenshot FILE.png.
set -euo pipefail
cd "$(dirname "$0")/.."
program=Lexidock
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then
    program=$1
    shift
fi

scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"

device="$PWD/build/demo-device"
if [ ! -d "$device" ]; then
    cp -r demo/device "$device"
    chmod -R u+w "$device"
fi
export WORDTOOLS_DEVICE_ROOT="$device"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "No display found: serving the program over VNC on port 5900 (QT_QPA_PLATFORM=vnc)."
    export QT_QPA_PLATFORM=vnc
fi
export QT_QPA_FONTDIR="${QT_QPA_FONTDIR:-/usr/share/fonts/truetype/dejavu}"
if [ ! -x "build/default/bin/$program" ]; then
    echo "run-demo: there is no program $program; the programs built are:" >&2
    for tool in Lexidock Complora Rectina Keyweave Padlore Orthex Glossly; do
        [ -x "build/default/bin/$tool" ] && echo "  $tool" >&2
    done
    exit 2
fi
exec "build/default/bin/$program" --zoom 2 "$@"
