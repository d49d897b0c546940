#!/usr/bin/env bash
# Times the thumbnailer as a file manager runs it: `zettaro --preview OUT --width SIZE CARD`
# without a display, for the sample card. Reports the median and the spread of the wall time.
#   scripts/bench_thumbnail.sh [BUILD_DIR] [RUNS] [SIZE]
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build}
runs=${2:-15}
size=${3:-256}
zettaro=$build/bin/zettaro
[[ -x $zettaro ]] || { echo "missing $zettaro: build first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config
: >"$work/wall"
for ((i = 0; i < runs; i++)); do
  start=$(date +%s.%N)
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
    "$zettaro" --preview "$work/thumb.png" --width "$size" "$root/docs/jane-miller.ztr"
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" "BEGIN {print b - a}" >>"$work/wall"
done
sort -g "$work/wall" | awk -v size="$size" -v runs="$runs" '{a[NR]=$1}
  END {printf "thumbnail %d px, %d runs: median %.3f s (min %.3f, max %.3f)\n", size, runs,
       (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2), a[1], a[NR]}'
