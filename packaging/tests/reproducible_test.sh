#!/usr/bin/env bash
# The installations of two builds of the same sources, made in different
# folders (second_build.sh), are the same files with the same bytes, and no
# installed file names a folder of either build or of the sources.
#   reproducible_test.sh <source folder> <first build folder> <work folder>
set -euo pipefail
source=$(cd "$1" && pwd) build=$(cd "$2" && pwd) work=$(cd "$3" && pwd)
first=$work/first-installed second=$work/second-installed
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

listing() { (cd "$1" && find . \( -type f -o -type l \) | sort); }
[ -n "$(listing "$first")" ] || fail "the first installation is empty"
if [ "$(listing "$first")" != "$(listing "$second")" ]; then
  fail "the two installations hold different files:"
  diff <(listing "$first") <(listing "$second") || true
fi
while read -r file; do
  [ -f "$second/$file" ] || continue
  cmp -s "$first/$file" "$second/$file" || fail "$file differs between the two builds"
done < <(listing "$first")

# No folder of either build (nor of the sources) in any installed file,
# compressed ones (the manual pages, the changelog) read unpacked.
folders=("$source" "$build" "$work/source-in-another-place" "$work/a-build-elsewhere")
for tree in "$first" "$second"; do
  while read -r file; do
    if [[ $file == *.gz ]]; then text=$(gzip -dc "$tree/$file" | strings -n 6); else text=$(strings -n 6 "$tree/$file"); fi
    for folder in "${folders[@]}"; do
      grep -qF -- "$folder" <<< "$text" && fail "${tree##*/}/$file names the folder $folder"
    done
  done < <(listing "$tree")
done

echo "compared $(listing "$first" | wc -l) installed files"
[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
