#!/usr/bin/env bash
# A second build of the same sources, in other folders: the sources copied
# to a folder of another name and length, configured as the first build was
# (generator, build type, install prefix, sanitizers), and only what an
# installation holds built, without a compiler cache (a cached object would
# hide a build that is not reproducible). Both builds are then installed,
# each into a folder of its own, and packed, for the reproducibility, the
# package and the trusted lookup tests.
#   second_build.sh <source folder> <first build folder> <work folder>
# Leaves in <work>: source-in-another-place/, a-build-elsewhere/,
# first-installed/ and second-installed/ (each a DESTDIR of the same prefix),
# first-package/ and second-package/ (each build's .deb) and
# first-package.epoch (the time the first package was stamped with).
set -euo pipefail
source=$(cd "$1" && pwd) build=$(cd "$2" && pwd) work=$3
rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
copy=$work/source-in-another-place
second=$work/a-build-elsewhere

# The sources as the first build saw them: tracked and new files, with no
# build folder or other ignored file.
mkdir -p "$copy"
if git -C "$source" rev-parse --git-dir > /dev/null 2>&1; then
  git -C "$source" ls-files -z --cached --others --exclude-standard |
    (cd "$source" && xargs -0 cp --parents -t "$copy" 2> /dev/null || true)
else
  tar -C "$source" --exclude=./build --exclude='./build-*' -cf - . | tar -C "$copy" -xf -
fi
[ -f "$copy/CMakeLists.txt" ] || { echo "could not copy the sources to $copy"; exit 1; }

cached() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt" | head -1; }
settings=(-G "$(cached CMAKE_GENERATOR)"
          -DCMAKE_BUILD_TYPE="$(cached CMAKE_BUILD_TYPE)"
          -DCMAKE_INSTALL_PREFIX="$(cached CMAKE_INSTALL_PREFIX)"
          -DCMAKE_C_COMPILER="$(cached CMAKE_C_COMPILER)"
          -DCMAKE_CXX_COMPILER="$(cached CMAKE_CXX_COMPILER)")
sanitize=$(cached SANITIZE)
[ -n "$sanitize" ] && settings+=(-DSANITIZE="$sanitize")

export CCACHE_DISABLE=1
cmake -S "$copy" -B "$second" "${settings[@]}" > "$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; exit 1; }
cmake --build "$second" --target dist platform_programs_stripped packaging_files > "$work/build.log" 2>&1 ||
  { tail -50 "$work/build.log"; exit 1; }

for pair in "first-installed:$build" "second-installed:$second"; do
  DESTDIR=$work/${pair%%:*} cmake --install "${pair#*:}" > "$work/${pair%%:*}.log" 2>&1 ||
    { cat "$work/${pair%%:*}.log"; exit 1; }
done

# Each build's Debian package, packed by CPack as `make package` packs it:
# the first with SOURCE_DATE_EPOCH unset, so that the package's settings
# choose the time (the last commit's); the second, whose copy of the
# sources is no git checkout, with that time given.
first_epoch=$(env -u SOURCE_DATE_EPOCH cmake -DSOURCES="$source" -P "$source/packaging/source_date_epoch.cmake")
pack() {  # <build> <package folder> [SOURCE_DATE_EPOCH]
  local log=$work/${2##*/}.log
  env -u SOURCE_DATE_EPOCH ${3:+SOURCE_DATE_EPOCH=$3} cpack --config "$1/CPackConfig.cmake" -B "$2" > "$log" 2>&1 ||
    { cat "$log"; exit 1; }
}
pack "$build" "$work/first-package"
pack "$second" "$work/second-package" "$first_epoch"
echo "$first_epoch" > "$work/first-package.epoch"
echo "second build in $second, installations in $work/first-installed and $work/second-installed," \
     "packages in $work/first-package and $work/second-package"
