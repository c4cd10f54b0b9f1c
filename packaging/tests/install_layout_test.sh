#!/usr/bin/env bash
# The installation laid out by `cmake --install` (with --prefix and with
# DESTDIR): every file in its standard folder, the commands and programs
# executable, the programs (and the accessibility bridge beside them)
# stripped with their debug information kept in the build, the desktop
# entry and the AppStream metainfo valid, the icons PNGs of their sizes;
# the companion quillet-notify and its autostart template.
#   install_layout_test.sh <build folder> <bindir> <private folder> <datadir> <mandir> <docdir> <keeps debug>
# <keeps debug> is ON when the build type compiles with debug information
# (then it is kept beside the stripped programs), OFF when it does not
# (Release: the programs are only stripped).
set -euo pipefail
build=$1 bindir=$2 private=$3 datadir=$4 mandir=$5 docdir=$6 keeps_debug=$7
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

DESTDIR=$work/dest cmake --install "$build" --prefix /opt/quillet-test > "$work/install.log"
root=$work/dest/opt/quillet-test

for command in quillet quillet-notify quillet-install; do
  [ -x "$root/$bindir/$command" ] || fail "$bindir/$command is not an executable command"
done
# The quillet command is a program that finds the reminder relative to
# itself: --version answers, and with no arguments it starts the installed
# quillet.exe (which, with no display, says so and exits 1).
"$root/$bindir/quillet" --version | grep -qx 'quillet [0-9.]*' || fail "quillet --version"
data=$work/data
out=$(QUILLET_DIR=$data DISPLAY= WAYLAND_DISPLAY= "$root/$bindir/quillet" 2>&1 || true)
grep -q 'cannot open a display' <<< "$out" || fail "quillet did not start the installed reminder: $out"
# The companion answers, stripped, and links the bus library (libsystemd)
# but no window system, SDL or libical.
"$root/$bindir/quillet-notify" --version | grep -qx 'quillet-notify [0-9.]*' || fail "quillet-notify --version"
grep -q '\.symtab' <<< "$(readelf -S -W "$root/$bindir/quillet-notify")" && fail "quillet-notify carries a symbol table"
needed=$(readelf -d "$root/$bindir/quillet-notify" | grep NEEDED)
grep -q 'libsystemd\.so' <<< "$needed" || fail "quillet-notify does not link libsystemd"
grep -qiE 'SDL|libX11|libical' <<< "$needed" && fail "quillet-notify links a window system or libical: $needed"
# libical is the quillet command's only: the reminder window loads it
# neither itself nor through another library (its start and memory stay as
# they were). The command does link it, so the check can tell.
ldd "$root/$private/quillet.exe" > "$work/reminder.ldd" || fail "ldd cannot read quillet.exe"
grep -q 'libical' "$work/reminder.ldd" && fail "quillet.exe loads libical: $(grep libical "$work/reminder.ldd")"
grep -q 'libical\.so' <<< "$(readelf -d "$root/$bindir/quillet" | grep NEEDED)" || fail "the quillet command does not link libical"
for program in quillet.exe install.exe progman winhelp spy; do
  [ -x "$root/$private/$program" ] || fail "$private/$program is not an executable"
done
for file in quillet.hlp todo.db; do
  [ -f "$root/$private/$file" ] || fail "$private/$file is missing"
done
[ -s "$root/$private/todo.db" ] && fail "$private/todo.db is not empty"
cmp -s "$root/$private/quillet.hlp" "$build/quillet/resources/help/quillet.hlp" || fail "quillet.hlp differs from the build's"

# Every installed program stripped alike: no symbols, no debug information
# and none of the sections a stripped program has no use for (.comment,
# the compiler's name; .note).
for exe in "$root/$bindir/quillet" "$root/$bindir/quillet-notify" \
           "$root/$private/quillet.exe" "$root/$private/install.exe" \
           "$root/$private/progman" "$root/$private/winhelp" "$root/$private/spy" \
           "$root/$private/libplatform-accessibility.so"; do
  sections=$(readelf -S -W "$exe" | sed -n 's/^ *\[ *[0-9]*\] \([^ ]*\) .*/\1/p')
  for section in .symtab .debug_info .comment .note; do
    grep -qx -- "$section" <<< "$sections" && fail "${exe#$root/} carries the section $section"
  done
done

# Stripped in the installation and in build/dist/; where the build type
# has debug information, it is kept in the build beside them and found
# through the debug link.
for exe in "$root/$private/quillet.exe" "$root/$private/winhelp" "$build/dist/quillet.exe" "$build/dist/install.exe"; do
  sections=$(readelf -S -W "$exe")
  grep -q '\.debug_info' <<< "$sections" && fail "$exe carries debug information"
  grep -q '\.symtab' <<< "$sections" && fail "$exe carries a symbol table"
  if [ "$keeps_debug" = ON ]; then
    grep -q '\.gnu_debuglink' <<< "$sections" || fail "$exe has no debug link"
  else
    grep -q '\.gnu_debuglink' <<< "$sections" && fail "$exe links debug information the build does not make"
  fi
done
if [ "$keeps_debug" = ON ]; then
  for debug in "$build/dist/.debug/quillet.exe.debug" "$build/dist/.debug/install.exe.debug" \
               "$build/platform-programs/.debug/winhelp.debug"; do
    sections=$(readelf -S -W "$debug" 2> /dev/null || true)
    grep -q '\.debug_info' <<< "$sections" || fail "$debug holds no debug information"
  done
  link=$(readelf -p .gnu_debuglink "$build/dist/quillet.exe" | grep -o 'quillet\.exe\.debug' | head -1 || true)
  [ "$link" = quillet.exe.debug ] || fail "build/dist/quillet.exe links no quillet.exe.debug"
fi

# Desktop integration.
desktop=$root/$datadir/applications/org.quillet.Quillet.desktop
metainfo=$root/$datadir/metainfo/org.quillet.Quillet.metainfo.xml
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
grep -qx 'Exec=quillet' "$desktop" || fail "the desktop entry does not start the quillet command"
grep -qx 'Icon=quillet' "$desktop" || fail "the desktop entry does not name the quillet icon"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects the metainfo"
autostart=$root/$datadir/quillet/autostart/org.quillet.Quillet.Notify.desktop
desktop-file-validate "$autostart" || fail "desktop-file-validate rejects the autostart template"
grep -qx 'Exec=quillet-notify' "$autostart" || fail "the autostart template does not start quillet-notify"

# The icons: PNGs of their folder's size (width and height from IHDR).
for size in 32 64 128 256; do
  png=$root/$datadir/icons/hicolor/${size}x${size}/apps/quillet.png
  [ -f "$png" ] || { fail "no ${size}x${size} icon"; continue; }
  header=$(od -An -tx1 -j0 -N24 "$png" | tr -d ' \n')
  [ "${header:0:16}" = 89504e470d0a1a0a ] || fail "$png is not a PNG"
  [ $((16#${header:32:8})) -eq "$size" ] && [ $((16#${header:40:8})) -eq "$size" ] || fail "$png is not $size x $size"
done

for page in quillet quillet-notify quillet-install; do
  gzip -t "$root/$mandir/man1/$page.1.gz" || fail "man page $page.1.gz is not gzip"
done
for doc in copyright changelog.gz; do
  [ -f "$root/$docdir/$doc" ] || fail "$docdir/$doc is missing"
done

# Nothing else is installed.
expected=$(printf '%s\n' \
  "$bindir/quillet" "$bindir/quillet-notify" "$bindir/quillet-install" \
  "$datadir/quillet/autostart/org.quillet.Quillet.Notify.desktop" \
  "$private/quillet.exe" "$private/install.exe" "$private/progman" "$private/winhelp" "$private/spy" \
  "$private/quillet.hlp" "$private/todo.db" "$private/libplatform-accessibility.so" \
  "$datadir/applications/org.quillet.Quillet.desktop" "$datadir/metainfo/org.quillet.Quillet.metainfo.xml" \
  "$datadir/icons/hicolor/32x32/apps/quillet.png" "$datadir/icons/hicolor/64x64/apps/quillet.png" \
  "$datadir/icons/hicolor/128x128/apps/quillet.png" "$datadir/icons/hicolor/256x256/apps/quillet.png" \
  "$mandir/man1/quillet.1.gz" "$mandir/man1/quillet-notify.1.gz" "$mandir/man1/quillet-install.1.gz" \
  "$datadir/bash-completion/completions/quillet" \
  "$docdir/copyright" "$docdir/changelog.gz" | sort)
actual=$(cd "$root" && find . -type f | sed 's|^\./||' | sort)
[ "$expected" = "$actual" ] || { fail "installed files differ:"; diff <(echo "$expected") <(echo "$actual") || true; }

if [ "$failures" -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "install layout: all checks passed"
