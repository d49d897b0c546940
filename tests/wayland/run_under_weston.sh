#!/usr/bin/env bash
# Runs a program as a native Wayland client of a headless weston of its own: a private runtime
# folder and socket name, so that parallel runs and a desktop session never meet.
#   run_under_weston.sh [--scale N] PROGRAM [ARGS...]
# --scale gives the compositor's output that scale factor (the device pixel ratio of the
# program's windows).
# Ends with the program's status, or with 77 (CTest's "skipped") and a message saying why
# when weston is missing or cannot start on this machine.
set -u

scale=1
if [ "${1:-}" = --scale ]; then
  scale=$2
  shift 2
fi
program=$1
shift

skip() {
  echo "SKIPPED: $*" >&2
  exit 77
}

command -v weston >/dev/null 2>&1 || skip "weston is not installed (Debian package weston)"

runtime=$(mktemp -d "${TMPDIR:-/tmp}/zettaro-wayland.XXXXXX") || skip "no runtime folder"
chmod 700 "$runtime"
socket=zettaro-test-$$
weston_pid=
cleanup() {
  if [ -n "$weston_pid" ]; then
    kill "$weston_pid" 2>/dev/null
    wait "$weston_pid" 2>/dev/null
  fi
  rm -rf "$runtime"
}
trap cleanup EXIT

# No weston.ini of the machine's user; no idle blanking while the test runs.
XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --socket="$socket" \
  --no-config --idle-time=0 --width=$((1366 * scale)) --height=$((768 * scale)) --scale="$scale" \
  >"$runtime/weston.log" 2>&1 &
weston_pid=$!

for _ in $(seq 100); do
  [ -S "$runtime/$socket" ] && break
  kill -0 "$weston_pid" 2>/dev/null || break
  sleep 0.1
done
if ! [ -S "$runtime/$socket" ] || ! kill -0 "$weston_pid" 2>/dev/null; then
  tail -n 20 "$runtime/weston.log" >&2
  skip "weston could not start a headless compositor here (log above)"
fi

# The headless backend offers no seat: Qt 6.4's Wayland input context then reaches for a
# missing input device when a test sends key events itself. Qt's own compose input context
# stands in, as on a desktop without an input method.
# The wizard's widgets draw into shared memory. The GPU buffer integration (EGL) is left out:
# the headless compositor has no GPU, and Mesa's driver, loaded and unloaded for nothing,
# leaves allocations that the sanitizer run reports against an unloaded module.
XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland QT_IM_MODULE=compose \
  QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=none "$program" "$@"
status=$?
if ! kill -0 "$weston_pid" 2>/dev/null; then
  echo "weston ended while the program ran:" >&2
  tail -n 20 "$runtime/weston.log" >&2
  [ "$status" -eq 0 ] && status=1
fi
exit "$status"
