#!/usr/bin/env bash
# Installs, idempotently, every system package a fresh Debian 12 machine needs to build, test,
# benchmark, fuzz and run the suite. Safe to run again: it installs only what is missing.
set -euo pipefail

packages=(
    build-essential g++ cmake ninja-build pkg-config
    clang libclang-rt-dev clang-format
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
    fonts-dejavu-core
    libcli11-dev
    desktop-file-utils dpkg-dev file help2man man-db lintian appstream bash-completion
    xvfb xauth x11vnc
    python3
    libzip-dev libpugixml-dev libplist-dev libplist-utils zip unzip
    hunspell hunspell-en-us aspell aspell-en
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

# apt-get while another install holds the package manager's locks: apt waits for the dpkg lock
# itself (DPkg::Lock::Timeout); the lists lock of "update" it does not wait for, so a run that
# fails for a lock is tried again, for up to ten minutes in all.
lock_wait_seconds=600
apt_get() {
    local deadline=$((SECONDS + lock_wait_seconds)) output status
    while :; do
        status=0
        output=$("${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive \
            apt-get -o DPkg::Lock::Timeout="$lock_wait_seconds" "$@" 2>&1) || status=$?
        if [ "$status" -eq 0 ]; then
            [ -n "$output" ] && printf '%s\n' "$output"
            return 0
        fi
        if ! grep -qiE 'could not get lock|unable to lock|is another process using it' <<<"$output" ||
            [ "$SECONDS" -ge "$deadline" ]; then
            printf '%s\n' "$output" >&2
            return "$status"
        fi
        echo "Waiting for another package installation to finish..."
        sleep 5
    done
}

if [ ${#missing[@]} -gt 0 ]; then
    sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    echo "Installing: ${missing[*]}"
    apt_get update -qq
    apt_get install -y -qq --no-install-recommends "${missing[@]}"
fi
