#!/usr/bin/env bash
# Memory of a program on the window manager flooded with posted messages
# while it waits in a sent broadcast (held by a stopped peer), as another
# program of the user could do: resident size before and after.
#   platform/session/bench/flood_memory.sh [build dir] [seconds of flood]
# Not a test: it prints figures.
set -euo pipefail
build=${1:-build}
seconds=${2:-20}
peer=$build/platform/session/tests/session_peer
wm_peer=$build/platform/session/tests/session_wm_peer
dir=$(mktemp -d /tmp/flood-memory-XXXXXX)
export PLATFORM_SESSION_DIR=$dir PLATFORM_SHELL=none
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -CONT "$pid" 2>/dev/null || true; kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT
rss() { awk '/^VmRSS/ {print $2}' "/proc/$1/status"; }

# A peer with a window, stopped: the broadcast waits on it.
coproc STOPPED { exec "$peer" stopped; }
pids+=("$STOPPED_PID")
read -r _ <&"${STOPPED[0]}"
echo window >&"${STOPPED[1]}"; read -r _ <&"${STOPPED[0]}"
kill -STOP "$STOPPED_PID"

# The program: its DDE initiate broadcast waits (the answer wait made long).
coproc TARGET { PLATFORM_SESSION_ANSWER_WAIT_MS=600000 exec "$wm_peer" install client; }
pids+=("$TARGET_PID")
read -r _ hwnd _ <&"${TARGET[0]}"
sleep 1
before=$(rss "$TARGET_PID")

# Two flooders post as fast as the program takes, for the whole time.
flood() {
  coproc FLOOD { exec "$peer" flooder; }
  pids+=("$FLOOD_PID")
  read -r _ <&"${FLOOD[0]}"
  local end=$((SECONDS + seconds)) total=0 n
  while ((SECONDS < end)); do
    echo "flood $hwnd 1280" >&"${FLOOD[1]}"
    read -r _ n <&"${FLOOD[0]}"
    total=$((total + n))
    ((n > 0)) || sleep 0.05
  done
  echo "$total"
}
flood > "$dir/a.count" &
first=$!
flood > "$dir/b.count" &
second=$!
wait "$first" "$second"
after=$(rss "$TARGET_PID")
if ! kill -0 "$TARGET_PID" 2>/dev/null; then echo "the program has gone"; exit 1; fi
echo "program waiting in a sent broadcast, flooded ${seconds} s by two peers:"
echo "  posts taken:      $(cat "$dir/a.count") + $(cat "$dir/b.count")"
echo "  resident before:  ${before} kB"
echo "  resident after:   ${after} kB"
