#!/usr/bin/env bash
# Sets up the machine, builds the suite and starts a program on the demo device.
# Usage: scripts/run-demo.sh [Program] [host options...]   (default program: Complora)
#
# The demo device in demo/device is copied to build/demo-device first (only when that copy does
# not exist yet, so edits survive between runs; delete it to start afresh). The sources are never
# edited. Without a display, set QT_QPA_PLATFORM=vnc and connect a VNC viewer to port 5900, or
# QT_QPA_PLATFORM=offscreen with --screenshot FILE.png.
set -euo pipefail
cd "$(dirname "$0")/.."
program="${1:-Complora}"
shift || true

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
exec "build/default/bin/$program" --zoom 2 "$@"
