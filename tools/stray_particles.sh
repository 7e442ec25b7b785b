#!/usr/bin/env bash
# Prints, for every level (or the named ones), the liquid that strayed from the level after its recorded win
# and 5 s more for the last drops to land (the snapshot's level.strayParticles), and the total:
#   tools/stray_particles.sh [--content-dir DIR] [N ...]   (needs a build in ${SLUICE_BUILD_DIR:-build})
set -euo pipefail
cd "$(dirname "$0")/.."
sluice="${SLUICE_BUILD_DIR:-build}/app/sluice"
content=()
if [[ ${1:-} == --content-dir ]]; then
  [[ -d ${2:-} ]] || { echo "stray_particles.sh: --content-dir needs a folder" >&2; exit 2; }
  content=(--content-dir "$2")
  shift 2
fi
levels=("$@")
if [[ ${#levels[@]} -eq 0 ]]; then
  for win in tests/levels/Level*.win; do
    n=$(basename "$win" .win)
    levels+=("${n#Level}")
  done
  mapfile -t levels < <(printf '%s\n' "${levels[@]}" | sort -n)
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
total=0
for n in "${levels[@]}"; do
  win="tests/levels/Level$n.win"
  [[ -f $win ]] || { echo "stray_particles.sh: no recorded win $win" >&2; continue; }
  { cat "$win"; printf 'wait 5s\ndump %s/level%s.json\n' "$work" "$n"; } > "$work/play.qa"
  "$sluice" "${content[@]}" --headless --data-dir "$work/data-$n" --script "$work/play.qa" >/dev/null 2>&1 || true
  stray=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["level"]["strayParticles"])' \
    "$work/level$n.json" 2>/dev/null || echo "?")
  echo "Level$n stray $stray"
  [[ $stray =~ ^[0-9]+$ ]] && total=$((total + stray))
done
echo "total stray $total"
