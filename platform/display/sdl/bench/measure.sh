#!/bin/bash
# Whole-process figures of the SDL backend on a private Xvfb, with public
# tools only (Xvfb, xwininfo, /proc):
#   start-up: from exec until the window is viewable, the test program
#             against a bare SDL2 window (median of RUNS starts);
#   idle CPU: the clock program (200 ms timer repainting a small area)
#             over 10 s, from /proc/<pid>/task/*/schedstat (nanoseconds
#             on a CPU, all threads);
#   memory:   VmRSS of the clock program and of the bare window.
# Usage: measure.sh <build dir> [runs]
set -euo pipefail
build=${1:?build directory}
runs=${2:-15}
bench=$build/platform/display/sdl/bench
tests=$build/platform/display/sdl/tests

fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$fifo" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -f "$fifo"' EXIT
read -r number <"$fifo"
export DISPLAY=:$number
unset WAYLAND_DISPLAY PLATFORM_DISPLAY

# Whether a window of that name is viewable (gives up after 10 s).
viewable() {
  local out
  out=$(xwininfo -name "$1" 2>/dev/null || true)
  [[ $out == *IsViewable* ]]
}
wait_viewable() {
  local limit=$(($(date +%s) + 10))
  until viewable "$1"; do
    if [ "$(date +%s)" -gt $limit ]; then echo "no window \"$1\"" >&2; exit 1; fi
    if [ -n "${2:-}" ]; then sleep "$2"; fi
  done
  return 0
}

# Milliseconds from exec until a window of that name is viewable.
startup() {
  local name=$1
  shift
  local start end pid
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 &
  pid=$!
  wait_viewable "$name" 0.005
  end=$(date +%s%N)
  kill $pid
  wait $pid 2>/dev/null || true
  echo $(((end - start) / 1000000))
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }

for kind in bare program; do
  for _ in $(seq "$runs"); do
    if [ $kind = bare ]; then startup "Bare SDL" "$bench/bare_sdl_window"; else startup "E2E Probe" "$tests/sdl_e2e_program"; fi
  done >"/tmp/startup_$kind.$$"
done
bare=$(median <"/tmp/startup_bare.$$")
program=$(median <"/tmp/startup_program.$$")
echo "start-up until viewable (median of $runs): bare SDL2 window ${bare} ms, test program ${program} ms"
rm -f /tmp/startup_*.$$

cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{sum += $1} END {print sum}'; }
rss() { awk '/VmRSS/ {print $2 " " $3}' "/proc/$1/status"; }

PLATFORM_IDLE_SECONDS=14 "$bench/sdl_clock_program" &
clock=$!
wait_viewable "Clock Probe" 0.05
sleep 2
before=$(cpu_ns $clock)
sleep 10
after=$(cpu_ns $clock)
echo "idle CPU of the clock program over 10 s: $(awk -v ns=$((after - before)) 'BEGIN {printf "%.3f%% of a core (%.1f ms)", ns / 1e10 * 100, ns / 1e6}')"
echo "resident memory of the clock program: $(rss $clock)"
wait $clock

BARE_SECONDS=5 "$bench/bare_sdl_window" &
barePid=$!
wait_viewable "Bare SDL" 0.05
sleep 1
echo "resident memory of the bare SDL2 window: $(rss $barePid)"
kill $barePid
