#!/usr/bin/env bash
# One end-to-end check of the accessibility bridge: a program of the build
# on a private Xvfb, with the accessibility bus and registry of a private
# session bus (the script runs itself under dbus-run-session, whose bus
# starts them on demand),
# read and driven by atspi_checks.py through python3-pyatspi.
#
#   atspi_e2e.sh <scenario> <build folder>
#
# Scenarios: reminder-tree, reminder-dialog, reminder-events,
# reminder-message-box, installer, help-viewer (atspi_checks.py);
# maps-off (no GLib or ATK mapped in a program nobody listens to), maps-on
# (mapped with PLATFORM_ACCESSIBILITY=1), and desktop-on, desktop-off (the
# accessibility bus service running with IsEnabled true or false: mapped
# or not, with no setting).
set -euo pipefail
# A session bus of its own, and a runtime folder of its own for the
# accessibility bus's socket, so that checks run side by side never meet.
if [[ -z "${ATSPI_E2E_SESSION:-}" ]]; then
  runtime=$(mktemp -d "${TMPDIR:-/tmp}/atspi-runtime.XXXXXX")
  chmod 0700 "$runtime"
  status=0
  # The accessibility service keeps its switch with GSettings: in memory
  # here, so that nothing of the user's settings changes.
  ATSPI_E2E_SESSION=1 XDG_RUNTIME_DIR="$runtime" GSETTINGS_BACKEND=memory XDG_CONFIG_HOME="$runtime/config" \
    dbus-run-session -- "$0" "$@" || status=$?
  rm -rf "$runtime"
  exit $status
fi
scenario=$1
build=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/atspi-e2e.XXXXXX")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT


# A private X server on a display number of its own choosing.
Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp 5>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
export PLATFORM_SESSION_DIR="$work/session" PLATFORM_DISPLAY= PLATFORM_SHELL=none
export PLATFORM_PROGRAMS_DIR="$build/platform/programs/bin"
mkdir -p -m 0700 "$work/session"
mkdir -p "$work/data"

# A reminder file with items around today: two due from earlier days, two
# today, one in three days.
seed() {
  for offset in -3 -1 0 0 3; do
    date -d "$offset day" "+%y/%m/%d"
  done | paste -d' ' - <(printf '%s\n' "Pay rent" "Call Anna" "Dentist" "Water plants" "Book trip") |
    sort | sed 's/$/\r/' >"$work/data/todo.db"
}

start() {  # start <folder> <program> [args...]: runs it, remembers its pid
  local folder=$1
  shift
  (cd "$folder" && exec "$@" 2>>"$work/program.log") &
  pids+=($!)
  program_pid=$!
}

case "$scenario" in
  reminder-*)
    seed
    PLATFORM_ACCESSIBILITY=1 start "$work/data" "$build/quillet/window/quillet.exe"
    app=quillet
    ;;
  installer)
    cp -r "$build/dist" "$work/dist"
    mkdir -p "$work/c"
    # The installer talks to the shell, which the platform starts (and which
    # a screen reader reads too).
    export PLATFORM_SHELL= PLATFORM_PROGMAN_DIR="$work/progman" XDG_DATA_HOME="$work/xdg-data" \
           XDG_CONFIG_HOME="$work/xdg-config"
    PLATFORM_ACCESSIBILITY=1 start "$work/data" "$build/platform/programs/bin/progman"
    for _ in $(seq 100); do xdotool search --name "Program Manager" >/dev/null 2>&1 && break; sleep 0.1; done
    PLATFORM_ACCESSIBILITY=1 PLATFORM_DRIVE_C="$work/c" start "$work/dist" ./install.exe
    app=install
    ;;
  help-viewer)
    PLATFORM_ACCESSIBILITY=1 start "$work/data" "$build/platform/programs/bin/winhelp" "$build/dist/quillet.hlp"
    app=winhelp
    ;;
  maps-off|maps-on|desktop-on|desktop-off)
    seed
    if [[ $scenario == maps-on ]]; then export PLATFORM_ACCESSIBILITY=1; else unset PLATFORM_ACCESSIBILITY; fi
    if [[ $scenario == desktop-* ]]; then
      # The desktop's service runs and says whether a reader is enabled.
      gdbus call --session -d org.a11y.Bus -o /org/a11y/bus -m org.a11y.Bus.GetAddress >/dev/null
      enabled=$([[ $scenario == desktop-on ]] && echo true || echo false)
      gdbus call --session -d org.a11y.Bus -o /org/a11y/bus -m org.freedesktop.DBus.Properties.Set \
        org.a11y.Status IsEnabled "<$enabled>" >/dev/null
    fi
    start "$work/data" "$build/quillet/window/quillet.exe"
    # Once the window is up (its start-up is over), read what is mapped.
    for _ in $(seq 100); do
      xdotool search --name "Quillet" >/dev/null 2>&1 && break
      sleep 0.1
    done
    sleep 0.5
    read_maps() {
      mapped=$(grep -oE '/[^ ]*lib(glib|gobject|gio|atk|atk-bridge|atspi|platform-accessibility)[^ /]*\.so[^ ]*' \
               "/proc/$program_pid/maps" | sort -u || true)
    }
    read_maps
    # Where the bridge is wanted, a loaded machine may take a while to map it.
    if [[ $scenario != *-off ]]; then
      for _ in $(seq 100); do
        grep -q 'libatk-bridge' <<<"$mapped" && break
        sleep 0.1
        read_maps
      done
    fi
    case $scenario in
      maps-off) why="nobody listens" ;;
      maps-on) why="PLATFORM_ACCESSIBILITY=1" ;;
      desktop-on) why="the desktop's IsEnabled true" ;;
      desktop-off) why="the desktop's IsEnabled false" ;;
    esac
    if [[ $scenario == *-off ]]; then
      [[ -z "$mapped" ]] || { echo "FAIL: with $why the reminder maps:"; echo "$mapped"; exit 1; }
      echo "ok: with $why no GLib, ATK or bridge library is mapped"
    else
      grep -q 'libatk-bridge' <<<"$mapped" || {
        echo "FAIL: with $why the bridge is not mapped"; cat "$work/program.log" 2>/dev/null || true; exit 1; }
      echo "ok: with $why the bridge is mapped"
    fi
    exit 0
    ;;
  *) echo "unknown scenario $scenario"; exit 2 ;;
esac

status=0
/usr/bin/python3 "$here/atspi_checks.py" "$scenario" "$app" "$work" || status=$?
if [[ $status -ne 0 ]]; then
  echo "--- the program's stderr:"
  cat "$work/program.log" 2>/dev/null || true
fi
exit $status
