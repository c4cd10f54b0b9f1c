#!/usr/bin/env bash
# The installations of two builds of the same sources, made in different
# folders (second_build.sh), are the same files with the same bytes, and no
# installed file names a folder of either build or of the sources; the two
# builds' Debian packages are the same bytes, stamped with one time.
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

# The two builds' Debian packages (packed by second_build.sh) are the same
# bytes. Every time in them is the one they were stamped with, which for
# the first one, packed with SOURCE_DATE_EPOCH unset, is the time of the
# sources' last commit (a fixed time when they are no git checkout); a
# gzip header may hold none (0). The files are in byte order.
packages=("$work"/first-package/*.deb "$work"/second-package/*.deb)
if [ ${#packages[@]} -ne 2 ] || [ ! -f "${packages[0]}" ] || [ ! -f "${packages[1]}" ]; then
  fail "not one package from each build: ${packages[*]}"
else
  cmp "${packages[0]}" "${packages[1]}" || fail "the two builds' packages differ"
  if [ "$(git -C "$source" rev-parse --show-toplevel 2> /dev/null)" = "$source" ]; then
    epoch=$(git -C "$source" log -1 --format=%ct)
  else
    epoch=$(cat "$work/first-package.epoch")
  fi
  for package in "${packages[@]}"; do
    times=$(/usr/bin/python3 "$(dirname "$0")/deb_times.py" "$package") || { fail "cannot read $package"; continue; }
    stray=$(awk -v epoch="$epoch" '$1 != epoch && !($1 == 0 && $2 == "gzip")' <<< "$times")
    [ -z "$stray" ] || fail "${package#$work/} has times other than $epoch: $(head -5 <<< "$stray")"
    dpkg-deb --fsys-tarfile "$package" | tar -t | LC_ALL=C sort -c || fail "${package#$work/}'s files are not in byte order"
  done
fi

echo "compared $(listing "$first" | wc -l) installed files and the two packages"
[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
