#!/usr/bin/env bash
# The X server dies under the real program while an opened text has unsaved changes:
# the toolkit ends the program at once, and the close without questions runs first: the
# typed text waits in the text's recovery copy (the opened file itself is not written),
# the default text and the vocabulary are saved, and the lock file goes.
set -euo pipefail
exe="$1"
work=$(mktemp -d)
data="$work/data"
pid=""
xvfb_pid=""
cleanup() {
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill -9 "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir "$data"
install -m 755 "$exe" "$data/tarvenor"
printf 'once' >"$data/story.txt"
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"
unset QT_QPA_PLATFORM

(cd "$data" && exec ./tarvenor story.txt >"$work/out" 2>"$work/err") &
pid=$!
wid=""
for _ in $(seq 100); do
  wid=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n1 || true)
  [ -n "$wid" ] && break
  sleep 0.1
done
[ -n "$wid" ] || fail "the program showed no window: $(cat "$work/err")"
# The text is in the box once its settings file is there (a slow build may show the
# window first); keys typed before would go to the default text.
for _ in $(seq 100); do [ -f "$data/story.txt.cfg" ] && break; sleep 0.1; done
xdotool windowfocus --sync "$wid"
xdotool type --delay 5 "typed "
sleep 1 # the keys reach the text box

kill -9 "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null || true
xvfb_pid=""
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "the program went on without its display"
wait "$pid" || true
pid=""

[ "$(cat "$data/story.txt")" = "once" ] || fail "the opened file was written without a word"
copies=("$data"/story.txt.*.recovery)
[ -f "${copies[0]}" ] || fail "no recovery copy: $(ls "$data")"
grep -q "^file=$data/story.txt" "${copies[0]}" || fail "the copy names another file"
tail -n1 "${copies[0]}" | grep -q "^typed once$" || fail "the copy lacks the typing: $(cat "${copies[0]}")"
grep -q "typed once" "$data/defaulttext.txt" || fail "the default text was not saved"
[ -f "$data/default.tdv" ] || fail "the vocabulary was not saved"
[ ! -e "$data/tarvenor.lock" ] || fail "the lock file stayed"
echo "display loss test passed"
