#!/usr/bin/env bash
# Re-records every level's solution and wrong play with the level solver, e.g. after a change to the physics
# moved the timings: tests/levels/LevelN.win (the first solution found) and .lose (a naive play that loses).
#   tools/record_levels.sh [--content-dir DIR] [N ...]   (default: every level; needs a build in
#                          ${SLUICE_BUILD_DIR:-build}; tests/levels/LevelN.solve holds extra solver options)
# A level the solver cannot solve keeps its old recording and is named at the end; the exit code is then 1.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${SLUICE_BUILD_DIR:-build}"
content=()
if [[ ${1:-} == --content-dir ]]; then
  [[ -d ${2:-} ]] || { echo "record_levels.sh: --content-dir needs a folder" >&2; exit 2; }
  content=(--content-dir "$2")
  shift 2
fi
levels=("$@")
if [[ ${#levels[@]} -eq 0 ]]; then
  for template in "${content[1]:-content}"/Level/Level*.json; do
    n=$(basename "$template" .json)
    n=${n#Level}
    [[ $n =~ ^[0-9]+$ ]] && levels+=("$n")
  done
fi
failed=()
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for n in "${levels[@]}"; do
  extra=()
  [[ -f tests/levels/Level$n.solve ]] && read -r -a extra < <(sed "s|@LEVELS@|tests/levels|g" "tests/levels/Level$n.solve")
  if "$build/tools/sluice_solve_level" "$n" "${content[@]}" --jobs "$(nproc)" "${extra[@]}" \
       --write-win "$work/Level$n.win" --write-lose "$work/Level$n.lose" > "$work/Level$n.log" && [[ -s $work/Level$n.win ]]; then
    mv "$work/Level$n.win" "tests/levels/Level$n.win"
    [[ -s $work/Level$n.lose ]] && mv "$work/Level$n.lose" "tests/levels/Level$n.lose"
    echo "Level$n: $(grep '^solution' "$work/Level$n.log" | head -1)"
  else
    failed+=("$n")
    echo "Level$n: no solution; the old recording stays" >&2
  fi
done
[[ ${#failed[@]} -eq 0 ]] || { echo "record_levels.sh: unsolved: ${failed[*]}" >&2; exit 1; }
