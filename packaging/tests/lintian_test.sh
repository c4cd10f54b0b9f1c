#!/usr/bin/env bash
# Lintian on this build's Debian package (packed by second_build.sh): no
# tag at warning level or above; and of the informational tags, none of
# those about how the programs are stripped, nor, in a hardened build (an
# optimised build without sanitizers), about their hardening.
#   lintian_test.sh <package folder> <hardened: ON or OFF>
set -euo pipefail
folder=$1 hardened=$2
command -v lintian > /dev/null || { echo "FAIL: lintian is not installed (scripts/packages.txt)"; exit 1; }
packages=("$folder"/*.deb)
[ -f "${packages[0]}" ] && [ ${#packages[@]} -eq 1 ] || { echo "FAIL: not one package in $folder"; exit 1; }

# -I shows the informational tags too (--info would only explain the tags).
status=0
out=$(lintian --fail-on warning --display-info --pedantic "${packages[0]}" 2>&1) || status=$?
grep -v '^running with root privileges' <<< "$out" || true
failures=0
[ "$status" -eq 0 ] || { echo "FAIL: lintian finds warnings or errors (status $status)"; failures=$((failures + 1)); }
unwanted=(binary-has-unneeded-section unstripped-binary-or-object)
[ "$hardened" = ON ] && unwanted+=(hardening-no-bindnow hardening-no-relro hardening-no-fortify-functions hardening-no-pie)
for tag in "${unwanted[@]}"; do
  if grep -q ": $tag\b" <<< "$out"; then
    echo "FAIL: lintian says $tag"
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] || exit 1
echo "lintian: no warnings; the programs stripped (hardening checked: $hardened)"
