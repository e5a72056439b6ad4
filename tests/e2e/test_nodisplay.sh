#!/usr/bin/env bash
# With no display it can use, the viewer says why on standard error in one line and ends
# with a code that is not 0, at once, instead of running on without a window.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/lib.sh"

make_workdir
mkdir "$WORK/runtime"
chmod 700 "$WORK/runtime"

# no_display NAME EXPECTED-LINE [VAR=VALUE...]: the viewer in an environment with only the
# given display variables.
no_display() {
  local name=$1 expected=$2 rc=0
  shift 2
  (cd "$WORK" && env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER \
    -u XDG_SESSION_TYPE "$@" timeout 20 "$LUMORA_BUILD/src/app/lumora" >"$WORK/$name.out" 2>"$WORK/$name.err") || rc=$?
  [ "$rc" != 124 ] || fail "$name: the viewer ran on without a display"
  [ "$rc" != 0 ] || fail "$name: the viewer ended with 0"
  [ ! -s "$WORK/$name.out" ] || fail "$name: it wrote to standard output: $(cat "$WORK/$name.out")"
  [ "$(wc -l <"$WORK/$name.err")" = 1 ] || fail "$name: standard error is not one line: $(cat "$WORK/$name.err")"
  [ "$(cat "$WORK/$name.err")" = "$expected" ] || fail "$name: said '$(cat "$WORK/$name.err")', not '$expected'"
}

no_display nothing "lumora: Cannot open a display: DISPLAY is not set, and WAYLAND_DISPLAY is not set"
no_display no-runtime-dir \
  "lumora: Cannot open a display: DISPLAY is not set, and WAYLAND_DISPLAY \"wayland-9\" cannot be found without XDG_RUNTIME_DIR" \
  WAYLAND_DISPLAY=wayland-9
no_display dead-x "lumora: Cannot open a display: no X server answers at DISPLAY \":199\", and WAYLAND_DISPLAY is not set" \
  DISPLAY=:199
no_display dead-both \
  "lumora: Cannot open a display: no X server answers at DISPLAY \":199\", and no Wayland compositor answers at \"nobody-here\"" \
  DISPLAY=:199 WAYLAND_DISPLAY=nobody-here XDG_RUNTIME_DIR="$WORK/runtime"
# The default socket name when only the runtime folder is known.
no_display default-socket \
  "lumora: Cannot open a display: DISPLAY is not set, and no Wayland compositor answers at \"wayland-0\"" \
  XDG_RUNTIME_DIR="$WORK/runtime"
# A driver the user named is the only one tried.
no_display named-driver "lumora: Cannot open a display: SDL_VIDEODRIVER \"x11\": x11 not available" \
  SDL_VIDEODRIVER=x11 WAYLAND_DISPLAY=nobody-here XDG_RUNTIME_DIR="$WORK/runtime"
echo "nodisplay: ok"
