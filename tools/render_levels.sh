#!/usr/bin/env bash
# Renders every level to PNG at its start and after its recorded solution, for a look by eye:
#   tools/render_levels.sh [--content-dir DIR] [--size WxH] [OUT_DIR]   (default out/levels, 540x960;
#                          needs a build in ${SLUICE_BUILD_DIR:-build})
set -euo pipefail
cd "$(dirname "$0")/.."
sluice="${SLUICE_BUILD_DIR:-build}/app/sluice"
content=()
if [[ ${1:-} == --content-dir ]]; then
  [[ -d ${2:-} ]] || { echo "render_levels.sh: --content-dir needs a folder" >&2; exit 2; }
  content=(--content-dir "$2")
  shift 2
fi
size=()
if [[ ${1:-} == --size ]]; then
  [[ ${2:-} =~ ^[0-9]+x[0-9]+$ ]] || { echo "render_levels.sh: --size needs WxH" >&2; exit 2; }
  size=(--size "$2")
  shift 2
fi
out="${1:-out/levels}"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for win in tests/levels/Level*.win; do
  level=$(basename "$win" .win)
  n=${level#Level}
  printf 'play-level %s\nwait 0.5s\nscreenshot %s/%s_start.png\n' "$n" "$out" "$level" > "$work/start.qa"
  "$sluice" "${content[@]}" "${size[@]}" --headless --data-dir "$work/data-$n" --script "$work/start.qa" >/dev/null 2>&1 || true
  { cat "$win"; printf 'screenshot %s/%s_solved.png\n' "$out" "$level"; } > "$work/solved.qa"
  "$sluice" "${content[@]}" "${size[@]}" --headless --data-dir "$work/data-$n-solved" --script "$work/solved.qa" >/dev/null 2>&1 || true
  echo "$level: $out/${level}_start.png $out/${level}_solved.png"
done
