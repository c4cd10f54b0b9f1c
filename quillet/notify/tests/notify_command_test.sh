#!/usr/bin/env bash
# `quillet notify [on | off]`: the autostart entry valid (desktop-file-validate),
# naming the companion beside the command (quoted where its path needs it);
# on and off idempotent, starting and ending one companion; the entry's Exec
# started as a desktop starts it (GIO's launcher) in a fresh HOME, and read
# by systemd's autostart generator where it is installed.
#   notify_command_test.sh <quillet command> <autostart template>
set -uo pipefail
Q=$(realpath "$1") template=$2
work=$(mktemp -d)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# No session bus reaches these companions: they wait quietly.
unset DBUS_SESSION_BUS_ADDRESS XDG_CONFIG_HOME XDG_STATE_HOME XDG_DATA_HOME QUILLET_DIR
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_RUNTIME_DIR"
export HOME=$work/home
entry=$HOME/.config/autostart/org.quillet.Quillet.Notify.desktop
lock=$HOME/.local/state/quillet/notify.lock

# The companions whose HOME is `$1`, by process id.
companions() {
  for comm in /proc/[0-9]*/comm; do
    dir=${comm%/comm}
    { read -r name < "$comm"; } 2> /dev/null && [ "$name" = quillet-notify ] || continue
    grep -qxzF "HOME=$1" "$dir/environ" 2> /dev/null && echo "${dir#/proc/}"
  done
}
cleanup() {
  for home in "$work"/home*; do for pid in $(companions "$home"); do kill "$pid"; done; done
  rm -rf "$work"
}
trap cleanup EXIT

desktop-file-validate "$template" || fail "the template is not a valid desktop entry"

# status | arguments | what stdout says
while IFS='|' read -r status args says; do
  eval "set -- $args"
  out=$("$Q" "$@" 2> "$work/err"); got=$?
  [ "$got" -eq "$status" ] || fail "quillet $args: exit $got, expected $status ($(cat "$work/err"))"
  [ -z "$says" ] || grep -q -- "$says" <<< "$out" || fail "quillet $args: '$out' does not say '$says'"
  case "$args" in
    "notify on")
      [ -f "$entry" ] || fail "quillet $args: no $entry"
      [ "$(companions "$HOME" | wc -l)" -eq 1 ] || fail "quillet $args: not one companion: $(companions "$HOME")" ;;
    "notify off")
      [ -e "$entry" ] && fail "quillet $args: $entry is still there"
      [ -z "$(companions "$HOME")" ] || fail "quillet $args: a companion runs still" ;;
  esac
done <<'TABLE'
0|notify|notify: off
2|notify bogus|
2|notify on off|
0|notify off|notify: off
0|notify on|notify: on .*the companion is running
0|notify on|notify: on .*the companion is running
0|notify|notify: on .*the companion is running
0|notify off|notify: off .*not running
0|notify off|notify: off .*not running
TABLE

# Started from a folder removed meanwhile: 'on' still starts the companion
# (in the data folder), and 'off' ends it.
(mkdir "$work/gone" && cd "$work/gone" && rmdir "$work/gone" && exec "$Q" notify on > /dev/null 2> "$work/err") ||
  fail "'on' in a removed folder: $(cat "$work/err")"
[ "$(companions "$HOME" | wc -l)" -eq 1 ] || fail "'on' in a removed folder: not one companion: $(companions "$HOME")"
"$Q" notify off > /dev/null
# What notify says must reach its output: a full disk is a refusal.
"$Q" notify > /dev/full 2> "$work/err" && fail "notify > /dev/full exits 0"
grep -qx "quillet: cannot write to standard output" "$work/err" || fail "notify > /dev/full: '$(cat "$work/err")'"

# The entry: valid, and naming the companion beside the command.
"$Q" notify on > /dev/null
desktop-file-validate "$entry" || fail "desktop-file-validate rejects the written entry"
grep -qx "Exec=$(dirname "$Q")/quillet-notify" "$entry" || fail "Exec is not the companion beside the command: $(grep Exec "$entry")"
first=$(companions "$HOME")
cp "$entry" "$work/entry.before"
"$Q" notify on > /dev/null
cmp -s "$entry" "$work/entry.before" || fail "a second 'on' changed the entry"
[ "$(companions "$HOME")" = "$first" ] || fail "a second 'on' changed the companion ($first, now $(companions "$HOME"))"
[ "$(cat "$lock")" = "$first" ] || fail "the lock file does not name the companion"
# A companion that ended by itself is started again by 'on'.
# It has ended once its lock is free: its environment goes before its open
# files do, so the process can leave the listing while it holds the lock.
kill "$first"
for _ in $(seq 100); do flock -n "$lock" true && break; sleep 0.1; done
"$Q" notify on > /dev/null
[ "$(companions "$HOME" | wc -l)" -eq 1 ] || fail "'on' did not start the companion again"
"$Q" notify off > /dev/null

# 'on' while the lock is still held for a moment by a process that is not a
# live companion: the one it names ends, or is another program. 'on' waits
# for the lock to be free and starts one.
#   a program that is no companion, named in the lock, holding it 1.5 s
keep_lock_as_other_program() { flock "$lock" sleep 1.5 & keeper=$!; }
#   a companion that has ended (a zombie: its parent has not reaped it yet)
#   while a child of its keeps the lock 1.5 s longer
keep_lock_as_ended_companion() {
  /usr/bin/python3 -c '
import ctypes, fcntl, os, sys, time
set_name = lambda name: ctypes.CDLL(None).prctl(15, name, 0, 0, 0)  # PR_SET_NAME
fd = os.open(sys.argv[1], os.O_RDWR | os.O_CREAT, 0o600)
named = os.fork()
if named == 0:
    set_name(b"quillet-notify")
    fcntl.flock(fd, fcntl.LOCK_EX)
    os.ftruncate(fd, 0)
    os.pwrite(fd, b"%d\n" % os.getpid(), 0)
    if os.fork() == 0:
        set_name(b"lock-keeper")
        time.sleep(1.5)
    os._exit(0)
os.close(fd)
time.sleep(3)
os.waitpid(named, 0)' "$lock" &
  keeper=
}
for keep in keep_lock_as_other_program keep_lock_as_ended_companion; do
  mkdir -p "$(dirname "$lock")"
  $keep
  for _ in $(seq 100); do flock -n "$lock" true || break; sleep 0.02; done
  [ -z "$keeper" ] || echo "$keeper" > "$lock"
  flock -n "$lock" true && { fail "$keep: the lock is not held"; continue; }
  out=$("$Q" notify on 2>&1)
  [ "$(companions "$HOME" | wc -l)" -eq 1 ] || fail "$keep: 'on' started no companion ($out)"
  [ "$(cat "$lock")" = "$(companions "$HOME")" ] || fail "$keep: the lock does not name the companion started"
  "$Q" notify off > /dev/null
  wait
done

# QUILLET_DIR set for 'on' reaches the companion started now, not the copy
# the login starts: 'on' says so on stderr, and says nothing without it.
"$Q" notify on > /dev/null 2> "$work/err"
[ -s "$work/err" ] && fail "'on' without QUILLET_DIR warns: $(cat "$work/err")"
"$Q" notify off > /dev/null
mkdir -p "$work/elsewhere"
QUILLET_DIR=$work/elsewhere "$Q" notify on > /dev/null 2> "$work/err" || fail "'on' with QUILLET_DIR failed: $(cat "$work/err")"
grep -q "QUILLET_DIR=$work/elsewhere.*login" "$work/err" ||
  fail "'on' with QUILLET_DIR does not warn that the login's copy will not see it: '$(cat "$work/err")'"
QUILLET_DIR=$work/elsewhere "$Q" notify off > /dev/null

# An installation in a folder with a blank and a dollar in its name: the
# entry quotes it, stays valid, and a desktop's launcher starts it.
bin="$work/my apps \$1/bin"
mkdir -p "$bin"
cp "$Q" "$(dirname "$Q")/quillet-notify" "$bin/"
"$bin/quillet" notify on > /dev/null || fail "the moved command's 'on' failed"
desktop-file-validate "$entry" || fail "desktop-file-validate rejects the entry of a quoted path"
grep -q '^Exec="' "$entry" || fail "the path with a blank is not quoted: $(grep Exec "$entry")"
cp "$entry" "$work/quoted.desktop"
"$bin/quillet" notify off > /dev/null
cp "$work/entry.before" "$work/plain.desktop"
fresh=$work/home-fresh
for desktop in "$work/plain.desktop" "$work/quoted.desktop"; do
  rm -rf "$fresh"; mkdir -p "$fresh"
  HOME=$fresh /usr/bin/python3 -c '
import sys
from gi.repository import Gio
app = Gio.DesktopAppInfo.new_from_filename(sys.argv[1])
sys.exit(0 if app and app.launch([], None) else 1)' "$desktop" || fail "GIO could not launch $desktop"
  for _ in $(seq 50); do [ -n "$(companions "$fresh")" ] && break; sleep 0.1; done
  pid=$(companions "$fresh")
  [ -n "$pid" ] || { fail "no companion in the fresh HOME from $desktop"; continue; }
  [ -f "$fresh/.local/state/quillet/notify.lock" ] || fail "the companion from $desktop keeps no lock in the fresh HOME"
  HOME=$fresh "$Q" notify off > /dev/null
  [ -z "$(companions "$fresh")" ] || fail "the companion from $desktop did not end"
done

# systemd's reading of the entries, where it is installed: the generator
# that turns a session's autostart entries into user units, run on each
# entry in a fresh autostart folder; the unit's ExecStart names the
# companion (read with the shell's quoting, which systemd's double quotes
# and backslashes match), and systemd-analyze accepts the unit.
# systemd (252 to at least 257) keeps the backslash that the desktop entry
# standard puts before a '$' in quotes, and then refuses the unit: for the
# path with a '$' that known defect is a note, not a failure; any other
# reading fails.
blank_bin="$work/my apps/bin"
mkdir -p "$blank_bin"
cp "$Q" "$(dirname "$Q")/quillet-notify" "$blank_bin/"
"$blank_bin/quillet" notify on > /dev/null || fail "the command in a folder with a blank: 'on' failed"
cp "$entry" "$work/blank.desktop"
"$blank_bin/quillet" notify off > /dev/null
generator=/usr/lib/systemd/user-generators/systemd-xdg-autostart-generator
if [ -x "$generator" ]; then
  while IFS='|' read -r desktop companion; do
    rm -rf "$fresh" "$work/units"; mkdir -p "$fresh/.config/autostart" "$work/units"
    cp "$desktop" "$fresh/.config/autostart/org.quillet.Quillet.Notify.desktop"
    HOME=$fresh XDG_CONFIG_HOME=$fresh/.config XDG_CONFIG_DIRS=$work/no-system-config \
      "$generator" "$work/units" "$work/units" "$work/units" 2> "$work/generator.err" ||
      fail "the generator refused $desktop: $(cat "$work/generator.err")"
    unit=$work/units/app-org.quillet.Quillet.Notify@autostart.service
    [ -f "$unit" ] || { fail "no unit generated from $desktop: $(cat "$work/generator.err")"; continue; }
    command=$(/usr/bin/python3 -c '
import shlex, sys
starts = [line[len("ExecStart="):].strip() for line in open(sys.argv[1], encoding="utf-8") if line.startswith("ExecStart=")]
print("\n".join(shlex.split(starts[0].lstrip("@-:+!|"))) if len(starts) == 1 else "%d ExecStart lines" % len(starts))' "$unit")
    if [ "$command" != "$companion" ] && [ "$command" = "${companion//\$/\\\$}" ]; then
      echo "NOTE: systemd's generator keeps the backslash before '\$' in $(grep ExecStart= "$unit"): a known systemd defect"
      continue
    fi
    [ "$command" = "$companion" ] || fail "the unit from $desktop starts '$command', not '$companion'"
    if command -v systemd-analyze > /dev/null; then
      systemd-analyze verify --man=no "$unit" > "$work/verify.out" 2>&1 ||
        fail "systemd-analyze rejects the unit from $desktop: $(cat "$work/verify.out")"
    fi
  done <<TABLE
$work/plain.desktop|$(dirname "$Q")/quillet-notify
$work/blank.desktop|$blank_bin/quillet-notify
$work/quoted.desktop|$bin/quillet-notify
TABLE
else
  echo "SKIP: $generator is not installed; systemd's reading of the entry is not checked"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "quillet notify: all checks passed"
