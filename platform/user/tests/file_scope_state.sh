#!/bin/sh
# Mutable state kept outside the window manager's context: variables at
# namespace scope, static data members and function-local statics that are
# not constant, in the C++ sources of a folder (its tests/ and bench/ left
# out). One line a variable, "path:line:declaration".
#
#   file_scope_state.sh platform/user                     the list
#   file_scope_state.sh platform/user | wc -l             the count
#   file_scope_state.sh --check platform/user ALLOWLIST   the test
#
# --check exits 1 when a variable listed is not in ALLOWLIST, or when an
# entry of ALLOWLIST names no variable listed. An entry is one line,
# "path: declaration | why it stays", the declaration as it stands in the
# source (leading blanks dropped); lines starting with # are comments.
#
# What it reads: one declaration a line, namespace contents not indented
# (the project's style). Constants (const, constexpr) are not state; a
# variable template or a declaration spread over lines is not seen.
set -eu

list() {
  grep -rnE --include='*.cpp' --include='*.h' --exclude-dir=tests --exclude-dir=bench \
    -e '^(__attribute__\(\([^;]*\)\) |\[\[[^]]*\]\] |alignas\([^)]*\) |static |thread_local |inline |constinit )*([A-Za-z_][A-Za-z0-9_:]*(<[^;()]*>)?[ *&]+)+[A-Za-z_][A-Za-z0-9_]*(\[[^]]*\])* *(=|\{|;)' \
    -e '^\} *[A-Za-z_][A-Za-z0-9_]* *(=|;)' \
    -e '^[[:space:]]+(alignas\([^)]*\)[[:space:]]+)?(static|thread_local)[[:space:]]+(alignas\([^)]*\)[[:space:]]+|[a-z_]+[[:space:]]+)*[A-Za-z_][A-Za-z0-9_:]*(<[^;()]*>)?[ *&]+[A-Za-z_][A-Za-z0-9_]*(\[[^]]*\])* *(=|\{|;)' \
    "$1" |
    grep -vE ':[0-9]+:[[:space:]]*(static[[:space:]]+|inline[[:space:]]+|thread_local[[:space:]]+)*(constexpr|const|constinit const)[[:space:]]' |
    grep -vE ':[0-9]+:(using|namespace|typedef|class|struct|enum|union|template|extern|return|friend|case|delete|goto)[[:space:]]' ||
    true
}

if [ "${1:-}" != "--check" ]; then
  list "${1:?usage: file_scope_state.sh [--check] FOLDER [ALLOWLIST]}"
  exit 0
fi

folder=${2:?usage: file_scope_state.sh --check FOLDER ALLOWLIST}
allowlist=${3:?usage: file_scope_state.sh --check FOLDER ALLOWLIST}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
list "$folder" | sed -E 's/^([^:]*):[0-9]+:[[:space:]]*/\1: /' >"$work/found"
grep -vE '^[[:space:]]*(#|$)' "$allowlist" | sed -E 's/[[:space:]]*\|.*$//' >"$work/allowed" || true

status=0
if grep -vxF -f "$work/allowed" "$work/found" >"$work/unlisted"; then
  echo "Mutable state outside the window manager's context (move it into platform/user/wm_context.h,"
  echo "or allow it in $allowlist with the reason it must stay):"
  sed 's/^/  /' "$work/unlisted"
  status=1
fi
if grep -vxF -f "$work/found" "$work/allowed" >"$work/stale"; then
  echo "Entries of $allowlist that name no variable:"
  sed 's/^/  /' "$work/stale"
  status=1
fi
if [ $status -eq 0 ]; then
  echo "$(grep -c . "$work/found") variable(s) outside the context, each allowed with a reason"
fi
exit $status
