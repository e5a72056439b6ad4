#!/usr/bin/env bash
# Help between two users of one machine, as throwaway accounts made for the test: what
# another user plants in the shared /tmp or in a shared folder being browsed never
# disables, hangs or spoofs the help. Needs root to make the accounts; skipped otherwise.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/lib.sh"

if [ "$(id -u)" != 0 ] || ! command -v useradd >/dev/null || ! command -v setpriv >/dev/null; then
  echo "skip: making throwaway users needs root, useradd and setpriv"
  exit 0
fi
make_workdir
chmod 755 "$WORK"
users=()
cleanup() {
  local u
  set +e  # every step, whatever the one before did
  [ -n "${VIEWER_PID:-}" ] && kill "$VIEWER_PID" 2>/dev/null || true
  for u in "${users[@]}"; do
    stop_help_engine "$WORK/$u/trace"
    rm -rf "/tmp/lumora-$(id -u "$u")"
    userdel "$u" 2>/dev/null || true
  done
  rm -rf "$WORK"
}
trap cleanup EXIT
# add_user NAME: a throwaway account with a home folder in the test's folder.
add_user() {
  useradd --system --no-create-home --home-dir "$WORK/$1" --shell /usr/sbin/nologin "$1" >/dev/null ||
    fail "cannot make the user $1"
  users+=("$1")
  mkdir -m 700 "$WORK/$1"
  chown "$1:" "$WORK/$1"
}
# as USER COMMAND...: runs a command as that user, with a plain environment of its own.
as() {
  local u=$1
  shift
  setpriv --reuid="$u" --regid="$(id -g "$u")" --clear-groups \
    env -i PATH=/usr/bin:/bin HOME="$WORK/$u" DISPLAY="$DISPLAY" LUMORA_HELP_TRACE="$WORK/$u/trace" "$@"
}
ann=lumora-ann-$$
bob=lumora-bob-$$
add_user "$ann"
add_user "$bob"
annid=$(id -u "$ann")
annfolder=/tmp/lumora-$annid
rm -rf "$annfolder"

# An installation of the program both users can run.
prefix=$WORK/install
mkdir -p "$prefix/bin" "$prefix/share/lumora"
cp "$LUMORA_BUILD/src/app/lumora" "$LUMORA_BUILD/src/app/lumora-help" "$prefix/bin/"
cp "$here/../../resources/help/Lumora.hlp" "$prefix/share/lumora/"
# A folder everyone may write to, as a shared folder or removable media is.
shared=$WORK/shared
mkdir -m 1777 "$shared"
out=$E2E_OUT/help-users

# ann_viewer: ann's viewer, browsing the shared folder; its pid in VIEWER_PID.
ann_viewer() {
  (cd "$shared" && exec setpriv --reuid="$ann" --regid="$(id -g "$ann")" --clear-groups \
    env -i PATH=/usr/bin:/bin HOME="$WORK/$ann" DISPLAY="$DISPLAY" LUMORA_HELP_TRACE="$WORK/$ann/trace" \
    "$prefix/bin/lumora") &
  VIEWER_PID=$!
  VIEWER=$(wait_window "Picture Viewer")
  click_at "$VIEWER" 400 300
}
ann_quits() {
  xdotool windowfocus --sync "$VIEWER" 2>/dev/null || true
  xdotool key --clearmodifiers alt+x
  local deadline=$((SECONDS + 10))
  while kill -0 "$VIEWER_PID" 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || fail "ann's viewer did not end"
    sleep 0.05
  done
  VIEWER_PID=
}
# 1. Bob takes the name of ann's socket folder in /tmp before ann asks for help, as a
#    folder of his and as a link to one. Ann is told that help cannot be started, in a
#    box, at once; nothing of hers goes into bob's folder.
as "$bob" mkdir -m 777 "$WORK/$bob/trap"
for plant in folder link; do
  rm -rf "$annfolder"
  if [ $plant = folder ]; then as "$bob" mkdir -m 777 "$annfolder"; else as "$bob" ln -s "$WORK/$bob/trap" "$annfolder"; fi
  ann_viewer
  xdotool key --clearmodifiers F1
  box=$(wait_window "Help" 5)
  shot "$box" "$out-$plant.png"
  [ -e "$WORK/$ann/trace" ] && fail "an engine was started for ann against bob's $plant"
  xdotool key --clearmodifiers Return
  sleep 0.3
  xdotool search --onlyvisible --name '^Help$' >/dev/null 2>&1 && fail "the box did not close"
  ann_quits
  [ -z "$(ls -A "$WORK/$bob/trap")" ] || fail "something of ann's went into bob's folder"
  [ "$(stat -c %U "$annfolder")" = "$bob" ] || fail "bob's $plant was touched"
done
rm -rf "$annfolder"

# 2. Bob plants help files in the shared folder ann browses: a FIFO under the exact name,
#    and a spoof under another letter case. Ann's help shows the installed file, twice
#    (so the engine did not hang), from a socket folder of hers alone.
as "$bob" mkfifo "$shared/Lumora.hlp"
as "$bob" sh -c "printf '@help Lumora Help\n@topic x\n@title Lumora Help\nCall 555-0100 for support.\n' > '$shared/LUMORA.HLP'"
ann_viewer
xdotool key --clearmodifiers F1
wait_trace "^request cmd=3 data=0 shown='Lumora Help' file='$prefix/bin/../share/lumora/Lumora.hlp'" "$WORK/$ann/trace"
help=$(wait_window "Lumora Help")
sleep 0.3
shot "$help" "$out-shared.png"
xdotool windowfocus --sync "$VIEWER" 2>/dev/null || true
xdotool key --clearmodifiers F1
wait_trace_count "^request cmd=3 .* file='$prefix/bin/../share/lumora/Lumora.hlp'" 2 "$WORK/$ann/trace"
[ "$(stat -c '%U %a' "$annfolder")" = "$ann 700" ] || fail "ann's socket folder is $(stat -c '%U %a' "$annfolder")"
[ -S "$annfolder/help" ] || fail "no socket in ann's folder"
engine=$(help_engine_pid "$WORK/$ann/trace")
ann_quits
wait_process_gone "$engine" "ann's engine did not end with her viewer"
echo "help users: ok"
