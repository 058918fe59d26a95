#!/usr/bin/env bash
# Runs a program on a virtual X display of its own (Xvfb, with an authority cookie for this run,
# no TCP listener) and serves that display over VNC on the loopback address only (127.0.0.1
# and ::1), behind a password made for this run. Nothing listens on any other interface: from
# another machine, reach the port through an SSH tunnel (see the README).
# Usage: scripts/serve-vnc.sh COMMAND [ARGS...]
# Environment: WORDTOOLS_VNC_PORT (first port tried, default 5900), WORDTOOLS_VNC_SCREEN
# (default 1280x1024x24), WORDTOOLS_VNC_PASSWORD (instead of a random one; at most 8
# characters count, as VNC's password check takes no more).
set -euo pipefail
if [ $# -eq 0 ]; then
    echo "usage: $0 COMMAND [ARGS...]" >&2
    exit 2
fi
for tool in xvfb-run x11vnc xauth; do
    if ! command -v "$tool" >/dev/null; then
        echo "serve-vnc: $tool is missing (scripts/setup.sh installs it)" >&2
        exit 2
    fi
done

if [ -z "${WORDTOOLS_VNC_ON_DISPLAY:-}" ]; then
    # xvfb-run picks a free display number, makes the cookie and ends the server afterwards.
    export WORDTOOLS_VNC_ON_DISPLAY=1
    exec xvfb-run --auto-servernum \
        --server-args="-screen 0 ${WORDTOOLS_VNC_SCREEN:-1280x1024x24}" \
        "$0" "$@"
fi
unset WORDTOOLS_VNC_ON_DISPLAY

state=$(mktemp -d)  # mode 0700: the password file and the log are this user's alone
vnc_pid=
cleanup() {
    if [ -n "$vnc_pid" ]; then
        kill "$vnc_pid" 2>/dev/null || true
        wait "$vnc_pid" 2>/dev/null || true
    fi
    rm -rf "$state"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

password=${WORDTOOLS_VNC_PASSWORD:-$(head -c 6 /dev/urandom | base64 | tr '+/' 'xy')}
(umask 077 && printf '%s\n' "$password" >"$state/password")

# -localhost listens on 127.0.0.1 (and ::1) only; the password file is removed once read, so
# the password never appears on a command line.
x11vnc -display "$DISPLAY" -localhost -autoport "${WORDTOOLS_VNC_PORT:-5900}" \
    -passwdfile "rm:$state/password" -forever -shared -quiet -o "$state/x11vnc.log" \
    >"$state/x11vnc.out" 2>&1 &
vnc_pid=$!
port=
for _ in $(seq 100); do
    port=$(sed -n 's/^PORT=//p' "$state/x11vnc.out")
    [ -n "$port" ] && break
    if ! kill -0 "$vnc_pid" 2>/dev/null; then
        break
    fi
    sleep 0.1
done
if [ -z "$port" ]; then
    echo "serve-vnc: the VNC server did not start:" >&2
    cat "$state/x11vnc.out" "$state/x11vnc.log" >&2 2>/dev/null || true
    exit 1
fi

cat <<EOF
No display found: serving the program over VNC on 127.0.0.1:$port only.
  Password: $password
  On this machine:    point a VNC viewer at localhost:$port
  From another one:   ssh -L $port:localhost:$port $(id -un)@$(hostname -f 2>/dev/null || hostname)
                      then point a VNC viewer there at localhost:$port
The program ends when you close it (or with Ctrl+C here).
EOF
status=0
"$@" || status=$?
exit "$status"
