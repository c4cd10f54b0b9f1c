#!/bin/bash
# Whole-program figures of the reminder on a private Xvfb, side by side in
# the same run with the bare SDL2 window that platform/display/sdl/bench/
# measure.sh uses as its yardstick; todo.db holds 1000 items:
#   start-up: from exec until the first complete frame (frame_timer), the
#             median of RUNS starts of each, taken in turns;
#   idle CPU: the reminder with its 200 ms clock over 10 s, from
#             /proc/<pid>/task/*/schedstat (nanoseconds on a CPU, all threads);
#   memory:   VmRSS of the reminder (after the idle period) and of the bare
#             window.
# Usage: measure_quillet.sh <build dir> [runs]
set -euo pipefail
build=$(cd "${1:?build directory}" && pwd)
runs=${2:-11}
timer=$build/mainwindow/bench/frame_timer
quillet=$build/mainwindow/quillet.exe
bare=$build/platform/display/sdl/bench/bare_sdl_window
title='Quillet (The Reminder Program) Ver. 2.0'
# The clock pane (100 x 20) may have ticked between the first frame and the
# settled picture; nothing else may differ.
clockPixels=2000

work=$(mktemp -d)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset -dpi 96 3>"$work/displayfd" 2>/dev/null &
pids+=($!)
read -r number <"$work/displayfd"
export DISPLAY=:$number
unset WAYLAND_DISPLAY PLATFORM_DISPLAY
mkdir -m 700 "$work/session"
export PLATFORM_SESSION_DIR=$work/session

# 1000 items over the half year around today, about five a day.
mkdir "$work/data"
for offset in $(seq -90 91); do date -d "today $offset days" +%y/%m/%d; done >"$work/days"
mapfile -t days <"$work/days"
for i in $(seq 0 999); do
  printf '%s Item %04d of the measured list\r\n' "${days[i % ${#days[@]}]}" "$i"
done | LC_ALL=C sort >"$work/data/todo.db"
cd "$work/data"

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }
for _ in $(seq "$runs"); do
  "$timer" "Bare SDL" 0 "$bare" >>"$work/bare"
  "$timer" "$title" $clockPixels "$quillet" >>"$work/quillet"
done
bareMs=$(median <"$work/bare")
quilletMs=$(median <"$work/quillet")
echo "start-up until the first complete frame (median of $runs): bare SDL2 window $bareMs ms, quillet $quilletMs ms" \
  "($(awk -v q="$quilletMs" -v b="$bareMs" 'BEGIN {printf "%.2f", q / b}') times the bare window)"

cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{sum += $1} END {print sum}'; }
rss() { awk '/VmRSS/ {print $2 " " $3}' "/proc/$1/status"; }
viewable() { [[ $(xwininfo -name "$1" 2>/dev/null) == *IsViewable* ]]; }
wait_viewable() {
  local limit=$(($(date +%s) + 10))
  until viewable "$1"; do
    if [ "$(date +%s)" -gt $limit ]; then echo "no window \"$1\"" >&2; exit 1; fi
    sleep 0.05
  done
}

"$quillet" &
reminder=$!
pids+=($reminder)
wait_viewable "$title"
sleep 2
before=$(cpu_ns $reminder)
sleep 10
after=$(cpu_ns $reminder)
echo "idle CPU of quillet (200 ms clock) over 10 s: $(awk -v ns=$((after - before)) 'BEGIN {printf "%.3f%% of a core (%.1f ms)", ns / 1e10 * 100, ns / 1e6}')"
echo "resident memory of quillet with 1000 items: $(rss $reminder)"
kill $reminder
wait $reminder 2>/dev/null || true

BARE_SECONDS=5 "$bare" &
barePid=$!
pids+=($barePid)
wait_viewable "Bare SDL"
sleep 1
echo "resident memory of the bare SDL2 window: $(rss $barePid)"
kill $barePid
wait $barePid 2>/dev/null || true
