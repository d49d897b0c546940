#!/usr/bin/env bash
# Times the real command-line export of a full print run: `zettaro --pdf` of 99 sheets of a card
# with a 400 x 200 JPEG logo. Reports the median wall time, the median peak memory (from
# /usr/bin/time -v) and the size of the PDF.
#   scripts/bench_cli.sh [BUILD_DIR] [RUNS] [--two-sided]
# BUILD_DIR defaults to "build" (with bin/zettaro and bench/bench_render built); RUNS to 9.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build}
runs=${2:-9}
sides=${3:-}
zettaro=$build/bin/zettaro
bench=$build/bench/bench_render
for f in "$zettaro" "$bench"; do
  [[ -x $f ]] || { echo "missing $f: build first" >&2; exit 1; }
done
[[ -x /usr/bin/time ]] || { echo "needs /usr/bin/time (package time)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Settings of their own, so the user's stored card and settings stay untouched.
export XDG_CONFIG_HOME=$work/config
"$bench" --write-sample "$work/sample" $sides

median() { sort -g | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }

: >"$work/wall"
: >"$work/rss"
for ((i = 0; i < runs; i++)); do
  /usr/bin/time -v -o "$work/time.txt" \
    "$zettaro" --pdf "$work/out.pdf" --sheets 99 "$work/sample/card.ztr" 2>"$work/stderr.txt"
  wall=$(awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' "$work/time.txt" |
    awk -F: '{ if (NF == 3) print $1*3600 + $2*60 + $3; else print $1*60 + $2 }')
  rss=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time.txt")
  echo "$wall" >>"$work/wall"
  echo "$rss" >>"$work/rss"
done

pages=$(pdfinfo "$work/out.pdf" 2>/dev/null | awk '/^Pages:/ {print $2}' || true)
size=$(stat -c %s "$work/out.pdf")
printf 'zettaro --pdf, 99 sheets%s, %d runs\n' "${sides:+ (two-sided)}" "$runs"
printf '  wall time median: %.3f s\n' "$(median <"$work/wall")"
printf '  peak memory median: %.1f MB\n' "$(median <"$work/rss" | awk '{print $1/1024}')"
printf '  PDF: %s pages, %.2f MB (%d bytes)\n' "${pages:-?}" "$(awk -v s="$size" 'BEGIN {print s/1048576}')" "$size"
