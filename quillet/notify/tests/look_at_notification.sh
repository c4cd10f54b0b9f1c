#!/usr/bin/env bash
# One look at a real notification: quillet-notify announcing three items to
# dunst (Debian's notification daemon) on a private Xvfb and session bus;
# the screen is written as a PNG for a person to look at. Run by hand:
#   quillet/notify/tests/look_at_notification.sh [build dir] [out.png]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
out=${2:-$build/quillet-notify-dunst.png}
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
export HOME=$work/home QUILLET_DIR=$work/data XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$QUILLET_DIR" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset XDG_STATE_HOME XDG_CONFIG_HOME XDG_DATA_HOME
printf '%s\r\n' "$(date -d yesterday +%y/%m/%d) Call the plumber" "$(date +%y/%m/%d) Buy gifts" \
  "$(date +%y/%m/%d) Dinner at 8" "$(date -d tomorrow +%y/%m/%d) Not due yet" > "$QUILLET_DIR/todo.db"

mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3> "$work/displayfd" 2> /dev/null &
pids+=($!)
read -r number < "$work/displayfd"
export DISPLAY=:$number
dbus-daemon --nofork --config-file="$here/session.conf" --address="unix:path=$work/bus" --print-address \
  > "$work/bus.address" 2> /dev/null &
pids+=($!)
export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/bus
for _ in $(seq 100); do [ -s "$work/bus.address" ] && break; sleep 0.05; done
dunst > "$work/dunst.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
    string:org.freedesktop.Notifications 2> /dev/null | grep -q 'boolean true' && break
  sleep 0.1
done
"$build/quillet/command/quillet-notify" &
pids+=($!)
sleep 2
xwd -silent -root -out "$work/screen.xwd"
"$build/quillet/window/e2e/xwd_to_png" "$work/screen.xwd" "$out"
echo "$out"
