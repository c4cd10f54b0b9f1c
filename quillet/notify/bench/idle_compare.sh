#!/usr/bin/env bash
# Idle cost of quillet-notify, side by side over one span (IDLE seconds,
# default 60, after a 2 s warm-up):
#   sleep     a bare `sleep` process (the floor),
#   notify    the companion on a private session bus with the recording
#             notification server, its data folder holding 200 items,
#   reminder  the reminder window (quillet.exe) on a private Xvfb, on the
#             same 200 items.
# CPU of all threads from /proc/<pid>/task/*/schedstat (ns on a CPU), and
# VmRSS at the end; ratios to sleep and to the reminder. Run by hand, not a
# test: `quillet/notify/bench/idle_compare.sh [build dir]`.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
idle=${IDLE:-60}
companion=$build/quillet/command/quillet-notify
reminder=$build/quillet/window/quillet.exe
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR=$work/runtime HOME=$work/home QUILLET_DIR=$work/data
mkdir -p "$XDG_RUNTIME_DIR" "$HOME" "$QUILLET_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset XDG_STATE_HOME XDG_CONFIG_HOME XDG_DATA_HOME WAYLAND_DISPLAY PLATFORM_DISPLAY
for i in $(seq 0 199); do date -d "today $((i - 100)) days" "+%y/%m/%d item $i"; done | sort | sed 's/$/\r/' \
  > "$QUILLET_DIR/todo.db"

mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3> "$work/displayfd" 2> /dev/null &
pids+=($!)
read -r number < "$work/displayfd"
export DISPLAY=:$number

dbus-daemon --nofork --config-file="$here/../tests/session.conf" --address="unix:path=$work/bus" \
  --print-address > "$work/bus.address" 2> /dev/null &
pids+=($!)
export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/bus
for _ in $(seq 100); do [ -s "$work/bus.address" ] && break; sleep 0.05; done
/usr/bin/python3 "$here/../tests/recording_notification_server.py" "$work/record.jsonl" > "$work/server.out" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/server.out" ] && break; sleep 0.05; done

sleep 100000 &
sleep_pid=$!
pids+=($sleep_pid)
"$companion" 2> "$work/notify.err" &
notify_pid=$!
pids+=($notify_pid)
(cd "$QUILLET_DIR" && exec "$reminder") 2> "$work/reminder.err" &
reminder_pid=$!
pids+=($reminder_pid)
sleep 2

cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{ sum += $1 } END { print sum }'; }
rss_kb() { awk '/^VmRSS/ { print $2 }' /proc/"$1"/status; }
declare -A before
for name in sleep notify reminder; do
  pid_var=${name}_pid
  before[$name]=$(cpu_ns "${!pid_var}")
done
sleep "$idle"
printf '%-9s %12s %10s %9s\n' program "cpu ms/${idle}s" "% of core" "rss kB"
declare -A cpu rss
for name in sleep notify reminder; do
  pid_var=${name}_pid
  kill -0 "${!pid_var}" 2> /dev/null || { echo "$name ended early" >&2; exit 1; }
  cpu[$name]=$(( ($(cpu_ns "${!pid_var}") - ${before[$name]}) / 1000 ))
  rss[$name]=$(rss_kb "${!pid_var}")
  awk -v n="$name" -v us="${cpu[$name]}" -v s="$idle" -v r="${rss[$name]}" \
    'BEGIN { printf "%-9s %12.3f %10.4f %9d\n", n, us / 1000, us / 1e4 / s, r }'
done
awk -v nc="${cpu[notify]}" -v sc="${cpu[sleep]}" -v rc="${cpu[reminder]}" \
    -v nr="${rss[notify]}" -v sr="${rss[sleep]}" -v rr="${rss[reminder]}" 'BEGIN {
  cpu_sleep = (sc > 0) ? sprintf("%.2f", nc / sc) : "n/a (sleep used none)"
  cpu_reminder = (rc > 0) ? sprintf("%.4f", nc / rc) : "n/a"
  printf "notify / sleep:    cpu %s, rss %.2f\n", cpu_sleep, nr / sr
  printf "notify / reminder: cpu %s, rss %.3f\n", cpu_reminder, nr / rr
}'
echo "notifications shown meanwhile: $(wc -l < "$work/record.jsonl" 2> /dev/null || echo 0)"
