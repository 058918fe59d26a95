#!/usr/bin/env bash
# Sets up the machine, builds the suite and runs every test (headless, on Qt's offscreen
# platform). Usage: scripts/test.sh [preset]   (default: "default"; "sanitize" for ASan/UBSan)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"

scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
export QT_QPA_FONTDIR=/usr/share/fonts/truetype/dejavu
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset"
