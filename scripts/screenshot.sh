#!/usr/bin/env bash
# Makes the README's picture of the wizard: starts Zettaro on a virtual screen, with fresh
# settings, English chosen and the assistant off, opens docs/jane-miller.ztr and saves the main
# window as docs/zettaro-wizard.png.
#   scripts/screenshot.sh [PROGRAM]     PROGRAM defaults to build/bin/zettaro
# Needs xvfb (xvfb-run), x11-apps (xwd) and netpbm (xwdtopnm, pnmtopng).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
program=$(realpath "${1:-$root/build/bin/zettaro}")
out=$root/docs/zettaro-wizard.png

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/Velto"
printf '[General]\nSprache=1\n\n[Assistent]\nDontShowAgain=1\n' >"$work/Velto/Zettaro.ini"

# The splash stays at least two seconds; the window is taken once it is gone.
XDG_CONFIG_HOME=$work QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" \
  bash -c '
    "$1" "$2" &
    pid=$!
    sleep 6
    # The largest window of the program is the wizard (the splash and the hidden
    # assistant carry the same name).
    id=$(xwininfo -root -tree | awk '\''/\("zettaro" "Zettaro"\)/ &&
          match($0, /[0-9]+x[0-9]+\+/) {
            split(substr($0, RSTART, RLENGTH - 1), g, "x")
            if (g[1] * g[2] > best) { best = g[1] * g[2]; id = $1 } }
          END { print id }'\'')
    xwd -silent -id "$id" >"$3"
    kill "$pid"
    wait "$pid" || true
  ' _ "$program" "$root/docs/jane-miller.ztr" "$work/shot.xwd"

xwdtopnm "$work/shot.xwd" 2>/dev/null | pnmtopng >"$out"
echo "$out"
