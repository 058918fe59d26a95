#!/usr/bin/env bash
# Sets up the machine, builds the suite and starts a program on the demo device.
# Usage: scripts/run-demo.sh [Program] [host options...]   (default program: Lexidock, which
# starts the others on the same device)
#
# The demo device in demo/device is copied to build/demo-device first (only when that copy does
# not exist yet, so edits survive between runs; delete it to start afresh). The sources are never
# edited. It builds the programs alone (the "run" preset, in build/default: no tests, no
# benchmarks; scripts/test.sh builds the rest there). Without a display it serves the program
# over VNC on the loopback address only, with a password for the run (scripts/serve-vnc.sh);
# QT_QPA_PLATFORM=offscreen with --screenshot FILE.png takes a picture instead.
set -euo pipefail
cd "$(dirname "$0")/.."
program=Lexidock
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then
    program=$1
    shift
fi

scripts/setup.sh
cmake --preset run >/dev/null
cmake --build --preset run -j "$(nproc)"

device="$PWD/build/demo-device"
if [ ! -d "$device" ]; then
    cp -r demo/device "$device"
    chmod -R u+w "$device"
fi
export WORDTOOLS_DEVICE_ROOT="$device"
serve=()
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    serve=(scripts/serve-vnc.sh)
fi
export QT_QPA_FONTDIR="${QT_QPA_FONTDIR:-/usr/share/fonts/truetype/dejavu}"
if [ ! -x "build/default/bin/$program" ]; then
    echo "run-demo: there is no program $program; the programs built are:" >&2
    for tool in Lexidock Complora Rectina Keyweave Padlore Orthex Glossly; do
        [ -x "build/default/bin/$tool" ] && echo "  $tool" >&2
    done
    exit 2
fi
exec "${serve[@]}" "build/default/bin/$program" --zoom 2 "$@"
