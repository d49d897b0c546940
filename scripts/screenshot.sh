#!/usr/bin/env bash
# Makes the README's picture of the wizard: starts Zettaro on a virtual screen, with fresh
# settings, English chosen and the assistant off, opens docs/jane-miller.ztr and saves the main
# window as docs/zettaro-wizard.png.
#   scripts/screenshot.sh [PROGRAM] [--scale RATIO] [--page own-data|layout] [--out FILE]
# PROGRAM defaults to build/bin/zettaro. --scale runs the screen at that device pixel ratio
# (QT_SCALE_FACTOR; the README's picture is taken at 2); --page layout switches to the layout
# page first (a click on its tab, with xdotool); --out writes elsewhere than the README's picture.
# Needs xvfb (xvfb-run), x11-apps (xwd), netpbm (xwdtopnm, pnmtopng), and for --page xdotool.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
program=$root/build/bin/zettaro
scale=2
page=own-data
out=$root/docs/zettaro-wizard.png
while [ $# -gt 0 ]; do
  case $1 in
    --scale) scale=$2; shift 2 ;;
    --page) page=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    *) program=$1; shift ;;
  esac
done
program=$(realpath "$program")
# A page is reached by a click on its tab: logical pixels in the window, times the ratio.
case $page in
  own-data) click= ;;
  layout) click=$(awk -v s="$scale" 'BEGIN { printf "%d %d", 189 * s + 0.5, 43 * s + 0.5 }') ;;
  *) echo "unknown page $page" >&2; exit 2 ;;
esac
# The logical screen stays 1280 x 1024; its device pixels grow with the ratio.
width=$(awk -v s="$scale" 'BEGIN { printf "%d", 1280 * s + 0.5 }')
height=$(awk -v s="$scale" 'BEGIN { printf "%d", 1024 * s + 0.5 }')

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/Velto"
printf '[General]\nSprache=1\n\n[Assistent]\nDontShowAgain=1\n' >"$work/Velto/Zettaro.ini"

# The splash stays at least two seconds; the window is taken once it is gone.
XDG_CONFIG_HOME=$work QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale \
  xvfb-run -a -s "-screen 0 ${width}x${height}x24 -dpi 96" \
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
    # A page that could not be reached is no picture of it.
    if [ -n "$4" ] && ! xdotool mousemove --window "$id" $4 click 1; then
      kill "$pid"
      exit 1
    fi
    [ -z "$4" ] || sleep 1
    xwd -silent -id "$id" >"$3"
    kill "$pid"
    wait "$pid" || true
  ' _ "$program" "$root/docs/jane-miller.ztr" "$work/shot.xwd" "$click"

xwdtopnm "$work/shot.xwd" 2>/dev/null | pnmtopng >"$out"
echo "$out"
