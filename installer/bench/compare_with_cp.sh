#!/usr/bin/env bash
# The installation of the distribution set against cp of the same files:
# the median of several runs of each, and their ratio.
#   installer/bench/compare_with_cp.sh [build folder] [runs] [distribution folder]
# The distribution folder defaults to the build's dist/ (stripped programs);
# another one with the same files (e.g. the unstripped programs) compares
# sets of other sizes with the same tools.
set -euo pipefail
build=${1:-build}
runs=${2:-9}
dist=$(readlink -f "${3:-$build/dist}")
export INSTALLER_BENCH_DIST=$dist
bench=$build/installer/bench/installer_bench
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# cp as a user would run it: make the folder, copy the three files.
for _ in $(seq "$runs"); do
  rm -rf "$work/QUILLET"
  start=$(date +%s%N)
  mkdir "$work/QUILLET" && cp "$dist/quillet.exe" "$dist/quillet.hlp" "$dist/todo.db" "$work/QUILLET/"
  end=$(date +%s%N)
  echo $(( end - start ))
done | median > "$work/cp.ns"

"$bench" --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true --benchmark_format=csv \
  2>/dev/null > "$work/bench.csv"
ms() { grep "^\"$1/real_time_median\"" "$work/bench.csv" | cut -d, -f3; }  # real time, in ms

cp_ms=$(awk '{ printf "%.3f", $1 / 1e6 }' "$work/cp.ns")
window_ms=$(ms BM_InstallThroughWindow)
files_ms=$(ms BM_InstallFiles)
copy_ms=$(ms BM_CopyFiles)
bytes=$(stat -c %s "$dist/quillet.exe" "$dist/quillet.hlp" "$dist/todo.db" | awk '{ s += $1 } END { print s }')

echo "distribution set: $bytes bytes; medians of $runs runs"
printf '%-44s %10.3f ms\n' "cp (process: mkdir + cp)" "$cp_ms" \
  "std::filesystem::copy_file (in process)" "$copy_ms" \
  "InstallFiles (in process, no window)" "$files_ms" \
  "Install pressed in the window (headless)" "$window_ms"
awk -v w="$window_ms" -v f="$files_ms" -v c="$cp_ms" 'BEGIN {
  printf "ratio installation (window) / cp: %.2f\n", w / c
  printf "ratio InstallFiles / cp:          %.2f\n", f / c
}'
