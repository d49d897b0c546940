#!/usr/bin/env bash
# Runs a program as a native Wayland client of a headless weston of its own: a private runtime
# folder and socket name, so that parallel runs and a desktop session never meet.
#   run_under_weston.sh PROGRAM [ARGS...]
# Ends with the program's status, or with 77 (CTest's "skipped") and a message saying why
# when weston is missing or cannot start on this machine.
set -u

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
  --no-config --idle-time=0 --width=1366 --height=768 >"$runtime/weston.log" 2>&1 &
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

XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland "$program" "$@"
status=$?
if ! kill -0 "$weston_pid" 2>/dev/null; then
  echo "weston ended while the program ran:" >&2
  tail -n 20 "$runtime/weston.log" >&2
  [ "$status" -eq 0 ] && status=1
fi
exit "$status"
