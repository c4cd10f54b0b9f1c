#!/usr/bin/env bash
# What the desktop's accessibility switch says to a program
# (accessibility_bus.h), asked by accessibility_bus_probe as a program asks:
#   - with no session bus: off, and no socket made for it (strace);
#   - from stand-in buses (fake_bus_peer.py): each address form, both byte
#     orders, each answer, and broken or hung buses (off, no hang), the
#     stand-in checking every message the client sends;
#   - from a real bus (dbus-daemon under dbus-run-session) and the real
#     accessibility bus service (at-spi-bus-launcher): off while it does
#     not run, and it is not started for the question; each of its
#     properties; a bus on a transport only sd-bus speaks.
#
#   desktop_switch_test.sh <probe>
set -euo pipefail
probe=$1
here=$(cd "$(dirname "$0")" && pwd)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# ask <case> <expected> [VAR=value ...]: the probe's answer in a clean
# environment with only the variables given.
ask() {
  local what=$1 want=$2
  shift 2
  local got
  got=$(env -i PATH="$PATH" HOME="$HOME" "$@" "$probe" 2>&1) || got="exit $?: $got"
  if [[ $got == "$want" ]]; then echo "ok: $what: $got"; else fail "$what: said '$got', not '$want'"; fi
}

if [[ -z ${DESKTOP_SWITCH_REAL_BUS:-} ]]; then
  work=$(mktemp -d "${TMPDIR:-/tmp}/desktop-switch.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  chmod 0700 "$work"
  mkdir -m 0700 "$work/runtime" "$work/empty" "$work/with space"

  # No session bus at all: no address, no socket in the runtime folder.
  ask "no session bus" off XDG_RUNTIME_DIR="$work/empty"
  if command -v strace >/dev/null; then
    # The leak checker cannot run under ptrace; the other runs check leaks.
    env -i PATH="$PATH" XDG_RUNTIME_DIR="$work/empty" ASAN_OPTIONS=detect_leaks=0 strace -f -qq -e trace=socket,connect -o "$work/trace" "$probe" \
      >/dev/null
    if grep -q 'AF_UNIX' "$work/trace"; then fail "with no session bus a socket was made: $(cat "$work/trace")"; else
      echo "ok: with no session bus no socket is made"; fi
  fi

  # serve <socket> <behaviour> <case> <expected> [VAR=value ...]: one
  # client of a stand-in bus, then the stand-in's own verdict.
  serve() {
    local where=$1 behaviour=$2 what=$3 want=$4
    shift 4
    rm -f "$work/ready" "$work/peer.log"
    /usr/bin/python3 "$here/fake_bus_peer.py" "$where" "$behaviour" "$work/ready" >"$work/peer.log" 2>&1 &
    local peer=$!
    for _ in $(seq 100); do [[ -e $work/ready ]] && break; sleep 0.05; done
    ask "$what" "$want" "$@"
    local status=0
    wait "$peer" || status=$?
    [[ $status -eq 0 ]] || fail "$what: the stand-in bus says: $(cat "$work/peer.log")"
  }
  sock=$work/runtime/bus
  abstract=desktop-switch-$$-$RANDOM
  serve "$sock" answer:little:true:false "enabled, little-endian, on a path" on DBUS_SESSION_BUS_ADDRESS="unix:path=$sock,guid=0123"
  serve "$sock" answer:little:false:false "neither enabled" off DBUS_SESSION_BUS_ADDRESS="unix:path=$sock"
  serve "$sock" answer:little:error:error "the service not running" off DBUS_SESSION_BUS_ADDRESS="unix:path=$sock"
  serve "@$abstract" answer:big:false:true "a screen reader, big-endian, on an abstract socket" on \
    DBUS_SESSION_BUS_ADDRESS="tcp:host=localhost,port=1;unix:abstract=$abstract"
  serve "$sock" answer:little:error:true "only ScreenReaderEnabled answered" on XDG_RUNTIME_DIR="$work/runtime"
  serve "$work/with space/bus" answer:little:true:true "an escaped path" on \
    DBUS_SESSION_BUS_ADDRESS="unix:path=$(sed 's/ /%20/g' <<<"$work/with space/bus")"
  for behaviour in reject close silent garbage; do
    serve "$sock" "$behaviour" "a bus that does '$behaviour'" off DBUS_SESSION_BUS_ADDRESS="unix:path=$sock"
  done
  ask "a socket nobody listens on" off DBUS_SESSION_BUS_ADDRESS="unix:path=$sock"

  # The real bus and service, with settings kept in memory (the service
  # stores its switch with GSettings; nothing of the user's may change).
  status=0
  GSETTINGS_BACKEND=memory XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" \
    DESKTOP_SWITCH_REAL_BUS=1 dbus-run-session -- "$0" "$@" 2> >(grep -v 'fd limit' >&2) || status=$?
  [[ $status -eq 0 ]] || failures=$((failures + 1))
  [[ $failures -eq 0 ]] || { echo "$failures check(s) failed"; exit 1; }
  exit 0
fi

# ---- under dbus-run-session: the real bus and accessibility service
bus=$DBUS_SESSION_BUS_ADDRESS
property() {  # property <name> <true|false>
  gdbus call --session -d org.a11y.Bus -o /org/a11y/bus -m org.freedesktop.DBus.Properties.Set \
    org.a11y.Status "$1" "<$2>" >/dev/null
}
owned() {
  gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus -m org.freedesktop.DBus.NameHasOwner \
    org.a11y.Bus
}
ask "the real bus, the service not running" off DBUS_SESSION_BUS_ADDRESS="$bus"
[[ $(owned) == "(false,)" ]] && echo "ok: the question started no service" || fail "the question started org.a11y.Bus"
gdbus call --session -d org.a11y.Bus -o /org/a11y/bus -m org.a11y.Bus.GetAddress >/dev/null
property IsEnabled false
property ScreenReaderEnabled false
ask "the real service, nothing enabled" off DBUS_SESSION_BUS_ADDRESS="$bus"
property IsEnabled true
ask "the real service, IsEnabled" on DBUS_SESSION_BUS_ADDRESS="$bus"
property IsEnabled false
property ScreenReaderEnabled true
ask "the real service, ScreenReaderEnabled (which enables IsEnabled too)" on DBUS_SESSION_BUS_ADDRESS="$bus"
# A transport this client does not speak is asked through sd-bus: a bus
# reached through a program's standard input and output.
if bridge=$(command -v systemd-stdio-bridge); then
  path=${bus#unix:path=}
  path=${path%%,*}
  if [[ $bus == unix:path=* ]]; then
    ask "a bus on unixexec (through sd-bus)" on \
      DBUS_SESSION_BUS_ADDRESS="unixexec:path=$bridge,argv1=--bus-path%3dunix%3apath%3d$path"
    property ScreenReaderEnabled false
    property IsEnabled false
    ask "a bus on unixexec, nothing enabled" off \
      DBUS_SESSION_BUS_ADDRESS="unixexec:path=$bridge,argv1=--bus-path%3dunix%3apath%3d$path"
  fi
else
  echo "skipped: no systemd-stdio-bridge for a bus on unixexec"
fi
[[ $failures -eq 0 ]]
