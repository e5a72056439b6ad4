#!/usr/bin/env bash
# What the accessibility bridge costs on the way to the first frame: the viewer in an empty
# folder under Xvfb, with NO_AT_BRIDGE=1 (nothing of it runs), with no session bus, with a
# session bus and no accessibility bus, with accessibility off, and with it on; rounds
# interleaved. NO_AT_BRIDGE=1 stops everything of the bridge before it starts, so it is
# the baseline: the same program with nothing of accessibility but libatk linked.
# Usage: bench/startup_a11y.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(cd "${1:-$here/../build/release}" && pwd)
rounds=${2:-20}
viewer=$build/src/app/lumora
[ -x "$viewer" ] || { echo "startup_a11y: no $viewer; build it first" >&2; exit 1; }

# X headers and XTest are the clock's alone, so the benchmark fetches them itself.
need=()
[ -f /usr/include/X11/Xlib.h ] || need+=(libx11-dev)
[ -f /usr/include/X11/extensions/XTest.h ] || need+=(libxtst-dev)
command -v Xvfb >/dev/null || need+=(xvfb)
if [ ${#need[@]} -gt 0 ]; then
  sudo=(); [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -q && DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${need[@]}"
fi

# Under TMPDIR, as startup.sh: the tree reads every folder on the way to the start folder.
work=$(mktemp -d "${TMPDIR:-/tmp}/lumora-a11y-XXXXXX")
pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
cc -O2 -Wall -o "$work/uitime" "$here/startup/uitime.c" -lX11 -lXtst
mkdir "$work/empty" "$work/home" "$work/norun"
mkdir -m 700 "$work/run"

for n in $(seq 90 140); do [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break; done
export DISPLAY=":$n"
Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp -dpi 96 >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.05; done

# Two session buses of our own: one that will run the accessibility bus launcher, one
# that never does.
export HOME=$work/home XDG_RUNTIME_DIR=$work/run GSETTINGS_BACKEND=memory
bus() {
  dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$work/$1.address" 4>"$work/$1.pid"
  pids+=("$(cat "$work/$1.pid")")
}
bus a11y
bus plain
a11yBus=$(cat "$work/a11y.address")
plainBus=$(cat "$work/plain.address")
setEnabled() {
  DBUS_SESSION_BUS_ADDRESS=$a11yBus gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.freedesktop.DBus.Properties.Set org.a11y.Status IsEnabled "<$1>" >/dev/null
}
setEnabled false
# The launcher and its bus are children of our bus daemon; they go with it at the end.

probes=(200,8=000080 135,54=ffff00 200,200=ffffff 400,200=c0c0c0 300,398=c0c0c0)
cases=(off nobus plainbus disabled enabled)
for c in "${cases[@]}"; do : >"$work/$c.ms"; done
run() {
  local c=$1
  local -a env=(env -u AT_SPI_BUS_ADDRESS -u NO_AT_BRIDGE)
  case $c in
    off) env+=(DBUS_SESSION_BUS_ADDRESS="$a11yBus" NO_AT_BRIDGE=1) ;;
    nobus) env+=(-u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$work/norun") ;;
    plainbus) env+=(DBUS_SESSION_BUS_ADDRESS="$plainBus") ;;
    disabled | enabled) env+=(DBUS_SESSION_BUS_ADDRESS="$a11yBus") ;;
  esac
  [ "$c" = enabled ] && setEnabled true
  (cd "$work/empty" && timeout 20 "${env[@]}" "$work/uitime" "Picture Viewer" "${probes[@]}" -- "$viewer" >>"$work/$c.ms") ||
    echo "startup_a11y: a round of $c gave no frame; dropped" >&2
  [ "$c" = enabled ] && setEnabled false
  return 0
}
for _ in $(seq "$rounds"); do
  for c in "${cases[@]}"; do run "$c"; done
done

median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
offMs=$(median "$work/off.ms")
printf '%-44s %9s %9s %9s %9s\n' "first frame, empty folder" median min max "/ off"
for c in "${cases[@]}"; do
  m=$(median "$work/$c.ms")
  printf '%-44s %8.1fms %8.1fms %8.1fms %9.3f\n' \
    "$(case $c in
         off) echo "NO_AT_BRIDGE=1" ;;
         nobus) echo "no session bus" ;;
         plainbus) echo "session bus, no accessibility bus" ;;
         disabled) echo "accessibility bus, accessibility off" ;;
         enabled) echo "accessibility on (bridge loaded)" ;;
       esac)" "$m" "$(sort -n "$work/$c.ms" | head -1)" "$(sort -n "$work/$c.ms" | tail -1)" \
    "$(awk -v a="$m" -v b="$offMs" 'BEGIN { print a / b }')"
done
