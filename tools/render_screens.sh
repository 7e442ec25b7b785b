#!/usr/bin/env bash
# Renders every screen and popup to PNG in each window shape, by playing the real game from a fresh
# profile through the flows in tools/screens/*.qa, for a look by eye:
#   tools/render_screens.sh [--content-dir DIR] [OUT_DIR] [WxH ...]   (default out/screens, 1080x1920
#                          1080x2400 1536x2048; needs a build in ${SLUICE_BUILD_DIR:-build})
set -euo pipefail
cd "$(dirname "$0")/.."
sluice="${SLUICE_BUILD_DIR:-build}/app/sluice"
content=()
if [[ ${1:-} == --content-dir ]]; then
  [[ -d ${2:-} ]] || { echo "render_screens.sh: --content-dir needs a folder" >&2; exit 2; }
  content=(--content-dir "$2")
  shift 2
fi
out="${1:-out/screens}"
shift || true
sizes=("$@")
((${#sizes[@]})) || sizes=(1080x1920 1080x2400 1536x2048)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for size in "${sizes[@]}"; do
  mkdir -p "$out/$size"
  for flow in tools/screens/*.qa; do
    name=$(basename "$flow" .qa)
    # Each flow names its pictures SHOT_<what>; they land in the size's folder.
    sed "s|SHOT_\([A-Za-z0-9_]*\)|$out/$size/${name}_\1.png|g" "$flow" > "$work/$name.qa"
    if ! "$sluice" "${content[@]}" --headless --size "$size" --data-dir "$work/data-$size-$name" \
        --script "$work/$name.qa" >"$work/$name.log" 2>&1; then
      echo "$size $name: the flow failed:" >&2
      grep -v '^\[' "$work/$name.log" >&2 || true
      status=1
    fi
  done
  echo "$size: $(ls "$out/$size" | wc -l) pictures in $out/$size"
done
exit $status
