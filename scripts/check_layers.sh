#!/usr/bin/env bash
# The layer rule of the source tree: a folder of src/ includes headers of its own folder and of
# the folders below it, never of a folder above it. The order, from the bottom, is the one of
# the libraries in src/CMakeLists.txt; a folder that is not in it fails the check until it is
# given its place.
#   scripts/check_layers.sh [SRC_DIR]   check a tree (default: the src/ of this checkout)
#   scripts/check_layers.sh --self-test check that the check catches an upward include
set -euo pipefail

layers=(base settings localisation images model drawing printing windows wizard app)

rank_of() {
  local i
  for i in "${!layers[@]}"; do
    [[ ${layers[$i]} == "$1" ]] && { echo "$i"; return; }
  done
  echo -1
}

check_tree() {
  local src=$1 bad=0 dir folder rank file line target target_rank
  for dir in "$src"/*/; do
    folder=$(basename "$dir")
    rank=$(rank_of "$folder")
    if ((rank < 0)); then
      echo "src/$folder: a folder without a place in the layer order" >&2
      bad=1
      continue
    fi
    while IFS= read -r -d '' file; do
      # Only includes that name a folder of src/ can cross a layer.
      while IFS= read -r line; do
        target=${line#*\"}
        target=${target%%/*}
        target_rank=$(rank_of "$target")
        if ((target_rank > rank)); then
          echo "${file#"$src"/}: $line reaches up from $folder to $target" >&2
          bad=1
        fi
      done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"/]+/' "$file" || true)
    done < <(find "$dir" -type f \( -name '*.h' -o -name '*.cpp' \) -print0)
  done
  return $bad
}

self_test() {
  local tree
  tree=$(mktemp -d)
  trap 'rm -rf "$tree"' RETURN
  mkdir -p "$tree/base" "$tree/model" "$tree/wizard"
  printf '#include "base/a.h"\n' >"$tree/model/b.cpp"
  printf '#include "model/b.h"\n#include "base/a.h"\n' >"$tree/wizard/c.cpp"
  check_tree "$tree" 2>/dev/null || { echo "self-test: a sound tree was refused" >&2; return 1; }
  printf '#include "wizard/c.h"\n' >"$tree/model/d.cpp"
  if check_tree "$tree" 2>/dev/null; then
    echo "self-test: an upward include went through" >&2
    return 1
  fi
  mkdir -p "$tree/nowhere"
  rm "$tree/model/d.cpp"
  if check_tree "$tree" 2>/dev/null; then
    echo "self-test: a folder without a layer went through" >&2
    return 1
  fi
  echo "self-test passed"
}

if [[ ${1:-} == --self-test ]]; then
  self_test
else
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  src=${1:-$root/src}
  check_tree "$src" && echo "layer rule kept: ${layers[*]}"
fi
