#!/usr/bin/env bash
# Whole-program figures as a user would see them, on a private Xvfb:
#   bare   a bare SDL2 window repainting a 60 x 16 area every 200 ms,
#   clock  the platform's clock program (the same repaint, as text),
#   quillet the reminder in a temp folder with a todo.db of 1000 items,
# started in turns (the order rotates each round), ROUNDS rounds (default
# 10). frame_watch starts each one and reports, from the X server's side:
#   map     exec until the window's MapNotify,
#   frame   exec until the first complete frame (first non-black image that
#           stays unchanged for 60 ms, read with MIT-SHM),
#   start_cpu CPU of all threads from exec until that frame was seen,
#   cpu     CPU of all threads over IDLE seconds (default 10) after a 1 s
#           warm-up, from /proc/<pid>/task/*/schedstat (exact, in ns),
#   rss     VmRSS at the end of that span.
# Prints the median of each figure and its ratio to the bare window's.
#
# Usage: measure_whole.sh [build dir]   (ROUNDS=, IDLE= to change the
#        defaults; COMPARE=<other build dir> adds its clock program and,
#        when built there, its reminder)
# The first start of a platform program writes its font memos
# ($XDG_RUNTIME_DIR/platform-font-choices and platform-fonts/); an
# unmeasured start of each program before the rounds makes them.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
rounds=${ROUNDS:-10}
idle=${IDLE:-10}
bench=$build/platform/display/sdl/bench
watch=$bench/frame_watch
quillet=$build/quillet/window/quillet.exe
for tool in "$watch" "$bench/bare_sdl_window" "$bench/sdl_clock_program"; do
  [[ -x $tool ]] || { echo "measure_whole: $tool is not built" >&2; exit 1; }
done

work=$(mktemp -d)
# The user's runtime folder holds each session and the font memos. On a
# desktop it is a tmpfs (/run/user/<uid>); the stand-in is a private folder
# on one (/dev/shm), else in the work folder, as named in the output.
if [[ -d /dev/shm && $(stat -f -c %T /dev/shm 2>/dev/null) == tmpfs ]]; then
  runtime=$(mktemp -d -p /dev/shm measure-runtime.XXXXXX)
else
  runtime=$(mktemp -d -p "$work" runtime.XXXXXX)
fi
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime
xvfb=
cleanup() {
  [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null
  rm -rf "$work" "$runtime"
}
trap cleanup EXIT

# A black root: a freshly mapped window shows black until it is drawn.
mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 1024x768x24 -br -nolisten tcp -noreset 3>"$work/displayfd" 2>/dev/null &
xvfb=$!
read -r number <"$work/displayfd"
export DISPLAY=:$number
unset WAYLAND_DISPLAY PLATFORM_DISPLAY

# The reminder's folder: 1000 items "YY/MM/DD text" around today, sorted by
# byte value, no repeats, CR LF line ends.
mkdir "$work/quillet"
today=$(date +%s)
for i in $(seq 0 999); do
  echo "$(date -d "@$((today + (i * 7919 % 730 - 365) * 86400))" +%y/%m/%d) Item $i of the measurement"
done | LC_ALL=C sort -u | sed 's/$/\r/' >"$work/quillet/todo.db"

programs=(bare clock)
[[ -x $quillet ]] && programs+=(quillet) || echo "measure_whole: $quillet is not built; the reminder is left out"
# COMPARE=<other build dir> adds that build's clock program as "clock0" and
# its reminder as "quillet0" (on the same todo.db), in the same rounds
# (before and after a change, say).
if [[ -n ${COMPARE:-} ]]; then
  compare=$(cd "$COMPARE" && pwd)/platform/display/sdl/bench/sdl_clock_program
  [[ -x $compare ]] || { echo "measure_whole: $compare is not built" >&2; exit 1; }
  programs+=(clock0)
  compare_quillet=$(cd "$COMPARE" && pwd)/quillet/window/quillet.exe
  [[ -x $compare_quillet ]] && programs+=(quillet0) || echo "measure_whole: $compare_quillet is not built; left out"
fi

run() {
  local long=$((idle + 30))
  # A private session for each start: no other program of the user is met,
  # and none that an earlier round's SIGTERM left in the table.
  PLATFORM_SESSION_DIR=$(mktemp -d -p "$runtime" session.XXXXXX)
  export PLATFORM_SESSION_DIR
  case $1 in
    bare) BARE_TICK_MS=200 BARE_SECONDS=$long "$watch" --idle "$idle" -- "$bench/bare_sdl_window" ;;
    clock) PLATFORM_IDLE_SECONDS=$long "$watch" --idle "$idle" -- "$bench/sdl_clock_program" ;;
    clock0) PLATFORM_IDLE_SECONDS=$long "$watch" --idle "$idle" -- "$compare" ;;
    quillet) (cd "$work/quillet" && "$watch" --idle "$idle" -- "$quillet") ;;
    quillet0) (cd "$work/quillet" && "$watch" --idle "$idle" -- "$compare_quillet") ;;
  esac
}

echo "runtime folder: $runtime ($(stat -f -c %T "$runtime"))"
# One start of each platform program before the rounds, unmeasured: the
# rounds show a program started before on this boot (its font memos made).
for name in "${programs[@]:1}"; do idle=0 run "$name" >/dev/null; done
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
for round in $(seq "$rounds"); do
  n=${#programs[@]}
  for k in $(seq 0 $((n - 1))); do
    name=${programs[$(((k + round) % n))]}
    line=$(run "$name")
    echo "$name $line" >>"$work/results"
    echo "round $round $name $line"
  done
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }
figure() { grep "^$1 " "$work/results" | tr ' ' '\n' | sed -n "s/^$2=//p" | median; }

echo
printf '%-30s' "median of $rounds rounds"
for p in "${programs[@]}"; do printf ' %10s' "$p"; done
for p in "${programs[@]:1}"; do printf ' %10s' "$p/bare"; done
echo
for f in map_ms frame_ms start_cpu_ms cpu_ms rss_kb; do
  case $f in
    map_ms) label="start to mapped (ms)" ;;
    frame_ms) label="start to first frame (ms)" ;;
    start_cpu_ms) label="CPU until that frame (ms)" ;;
    cpu_ms) label="idle CPU over ${idle} s (ms)" ;;
    rss_kb) label="resident memory (kB)" ;;
  esac
  printf '%-30s' "$label"
  b=$(figure bare $f)
  for p in "${programs[@]}"; do printf ' %10.2f' "$(figure "$p" $f)"; done
  for p in "${programs[@]:1}"; do
    awk -v v="$(figure "$p" $f)" -v b="$b" 'BEGIN {if (b > 0) printf " %10.2f", v / b; else printf " %10s", "-"}'
  done
  echo
done
awk -v b="$(figure bare rss_kb)" -v c="$(figure clock rss_kb)" \
  'BEGIN {printf "clock memory above the bare window: %.2f MB\n", (c - b) / 1024}'
awk -v b="$(figure bare cpu_ms)" -v c="$(figure clock cpu_ms)" -v s="$idle" \
  'BEGIN {if (s > 0) printf "idle CPU: bare %.3f%%, clock %.3f%% of a core\n", b / (s * 10), c / (s * 10)}'
# This build's reminder against the compared one's, figure by figure.
if [[ " ${programs[*]} " == *" quillet0 "* && " ${programs[*]} " == *" quillet "* ]]; then
  for f in map_ms frame_ms start_cpu_ms cpu_ms rss_kb; do
    awk -v n="$(figure quillet $f)" -v o="$(figure quillet0 $f)" -v f="$f" \
      'BEGIN {if (o > 0) printf "quillet/quillet0 %s: %.3f\n", f, n / o}'
  done
fi
