#!/bin/sh
# file_scope_state.sh lists every form of mutable state in the table below
# and none of the constants and declarations, leaves tests/ out, and its
# --check fails on a variable its allowlist does not name and on an entry
# that names none.
set -eu
lister="$(cd "$(dirname "$0")" && pwd)/file_scope_state.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/src/sub" "$work/src/tests"
source="$work/src/sub/sample.cpp"

# S: state, to be listed; C: not state. The line as it stands in a source.
: >"$source"
: >"$work/expected"
n=0
while IFS='|' read -r kind line; do
  n=$((n + 1))
  printf '%s\n' "$line" >>"$source"
  [ "$kind" = S ] && printf '%s\n' "$n" >>"$work/expected"
done <<'EOF'
S|int counter = 0;
S|std::map<int, std::string> names;
S|std::unordered_map<HWND, std::unique_ptr<Window>> windows;
S|} lastPress;
S|} tracking = {};
S|Tracker* current = nullptr;
S|std::array<BYTE, 256> keys{};
S|char names[32][16];
S|static bool registered = false;
S|thread_local int perThread = 0;
S|inline int shared = 0;
S|constinit int early = 0;
S|auto made = Make();
S|alignas(Context) unsigned char storage[sizeof(Context)];
S|alignas(16) static char buffer[64];
S|unsigned char bytes[4];
S|__attribute__((init_priority(101))) Context theContext;
S|[[gnu::init_priority(101)]] Context other;
S|static unsigned long long total = 0;
S|  static std::vector<int> steps;
S|  static thread_local State scratch;
S|  static HICON next = 0x0100;
S|  static inline int live = 0;
S|  static alignas(8) char scratch[32];
C|constexpr int kSize = 32;
C|const bool installed = (Install(), true);
C|const RemoteWindowHooks kHooks = [] {
C|  static const MenuHooks hooks = Make();
C|  static constexpr int kLimit = 4;
C|extern DWORD currentTime;
C|using Table = std::map<int, int>;
C|namespace wm {
C|struct Window {
C|struct Window;
C|enum class Kind { A, B };
C|HWND Find(HWND hwnd);
C|std::vector<HWND>& TopLevels();
C|LRESULT Call(Window& w, UINT message) {
C|Window* TopLevelOf(Window* w);
C|unsigned long Hash(const char* text);
C|const unsigned char kMask[2] = {1, 2};
C|[[nodiscard]] bool Check(int value);
C|__attribute__((constructor)) void MapState() {
C|  int local = 0;
C|  static void Helper();
C|  static std::string Folded(const char* name);
C|  static_assert(sizeof(int) == 4);
C|template <class T> inline constexpr char kKey = 0;
C|// int commented = 0;
C|}  // namespace
C|};
EOF
echo 'int inTests = 0;' >"$work/src/tests/sample_test.cpp"

failed=0
"$lister" "$work/src" >"$work/listed"
sed -E 's/^[^:]*:([0-9]+):.*$/\1/' "$work/listed" | sort -n >"$work/got"
for k in $(comm -23 "$work/expected" "$work/got"); do
  echo "not listed, but state: $(sed -n "${k}p" "$source")"
  failed=1
done
for k in $(comm -13 "$work/expected" "$work/got"); do
  echo "listed, but no state: $(sed -n "${k}p" "$source")"
  failed=1
done
if grep -q sample_test "$work/listed"; then
  echo "listed from tests/, which is left out"
  failed=1
fi

# The allowlist: every variable listed, in the lister's form.
sed -E 's/^([^:]*):[0-9]+:[[:space:]]*(.*)$/\1: \2 | a sample/' "$work/listed" >"$work/all.allow"
if ! "$lister" --check "$work/src" "$work/all.allow" >"$work/out"; then
  echo "--check fails with every variable allowed:"
  cat "$work/out"
  failed=1
fi
# --check with ALLOWLIST fails and names TEXT in what it says.
expect_refused() {
  if "$lister" --check "$work/src" "$1" >"$work/out"; then
    echo "--check passes with $3"
    failed=1
  elif ! grep -qF "$2" "$work/out"; then
    echo "--check does not name $2 with $3:"
    cat "$work/out"
    failed=1
  fi
}
printf '# nothing allowed\n' >"$work/none.allow"
expect_refused "$work/none.allow" 'int counter = 0;' "variables it does not allow"
{ cat "$work/all.allow"; echo "$source: int gone = 0; | no longer there"; } >"$work/stale.allow"
expect_refused "$work/stale.allow" 'int gone = 0;' "an entry that names no variable"

[ $failed -eq 0 ] && echo "every form seen, no constant listed, --check refuses what it does not allow"
exit $failed
