#!/usr/bin/env bash
# One running copy per data folder, with the real executable in a real X window (Xvfb):
# a second copy says so (a message box, one line on stderr), touches no file and ends
# with a non-zero status; without a display it says so on stderr only; the lock of a
# copy killed with kill -9 is taken over by the next start.
set -euo pipefail
exe="$1"
work=$(mktemp -d)
data="$work/data"
pids=()
xvfb_pid=""
cleanup() {
  for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir "$data"
install -m 755 "$exe" "$data/tarvenor"
printf '[casa]=house\r\n' >"$data/default.tdv"

exec 3>"$work/display"
# -noreset: the server would reset when its last client goes (the killed copy) and
# refuse the next start meanwhile.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"
unset QT_QPA_PLATFORM

start() { # name: starts a copy in the data folder, its output in $work/name.*
  (cd "$data" && exec ./tarvenor >"$work/$1.out" 2>"$work/$1.err") &
  pids+=($!)
  last_pid=$!
}
window_of() { # pid: waits for a visible window of that process and prints it
  local wid=""
  for _ in $(seq 100); do
    wid=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n1 || true)
    [ -n "$wid" ] && break
    sleep 0.1
  done
  echo "$wid"
}
ends() { # pid: waits for the process to end; its exit status goes to $status
  for _ in $(seq 100); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$1" 2>/dev/null; then status="running"; return; fi
  status=0
  wait "$1" || status=$?
}
snapshot() { # every file of the data folder: name, size, time and content
  (cd "$data" && find . -type f -printf '%p %s %T@\n' | sort && find . -type f -exec sha256sum {} + | sort)
}

start first
first=$last_pid
[ -n "$(window_of "$first")" ] || fail "the first copy did not show its window"
[ -f "$data/tarvenor.lock" ] || fail "the first copy holds no lock file"
before=$(snapshot)

# A second copy on the same folder shows why it ends, and ends when that is read.
start second
second=$last_pid
box=$(window_of "$second")
[ -n "$box" ] || fail "the second copy showed no message"
xdotool windowfocus --sync "$box"
xdotool key --clearmodifiers Return
ends "$second"
[ "$status" != "running" ] || fail "the second copy did not end after its message"
[ "$status" -ne 0 ] || fail "the second copy ended with status 0"
grep -q "already running with the data folder" "$work/second.err" ||
  fail "the second copy said nothing on stderr: $(cat "$work/second.err")"
[ "$(snapshot)" = "$before" ] || fail "the second copy changed files in the data folder"

# Without a display there is no box to read: one line on stderr, and the end.
(cd "$data" && QT_QPA_PLATFORM=offscreen exec ./tarvenor >"$work/third.out" 2>"$work/third.err") &
pids+=($!)
ends "$!"
[ "$status" != "running" ] && [ "$status" -ne 0 ] || fail "the offscreen copy did not end with an error ($status)"
grep -q "already running with the data folder" "$work/third.err" || fail "the offscreen copy said nothing"
[ "$(snapshot)" = "$before" ] || fail "the offscreen copy changed files in the data folder"

# A copy killed outright leaves its lock behind; the next start takes it over.
kill -9 "$first"
wait "$first" 2>/dev/null || true
[ -f "$data/tarvenor.lock" ] || fail "kill -9 left no lock file to take over"
start fourth
fourth=$last_pid
wid=$(window_of "$fourth")
[ -n "$wid" ] || fail "the copy after kill -9 did not start: $(cat "$work/fourth.err")"
xdotool windowfocus --sync "$wid"
xdotool key --clearmodifiers alt+F4
ends "$fourth"
[ "$status" = "0" ] || fail "the copy after kill -9 did not close cleanly"
[ ! -e "$data/tarvenor.lock" ] || fail "the lock file stayed after a clean close"
printf '[casa]=house\r\n' | cmp -s - "$data/default.tdv" || fail "the vocabulary changed"

# A signal that arrives while a dialog is open ends the program there; its lock goes too.
start fifth
fifth=$last_pid
wid=$(window_of "$fifth")
[ -n "$wid" ] || fail "the fifth copy did not start: $(cat "$work/fifth.err")"
xdotool windowfocus --sync "$wid"
xdotool key --clearmodifiers ctrl+shift+s
dialog=""
for _ in $(seq 100); do
  dialog=$(xdotool search --onlyvisible --name "Save text as" 2>/dev/null | head -n1 || true)
  [ -n "$dialog" ] && break
  sleep 0.1
done
[ -n "$dialog" ] || fail "the Save As dialog did not open"
kill -TERM "$fifth"
ends "$fifth"
[ "$status" = "0" ] || fail "SIGTERM inside a dialog did not end the program with status 0 ($status)"
[ ! -e "$data/tarvenor.lock" ] || fail "SIGTERM inside a dialog left the lock file behind"

# Something else where the lock file goes is named, and nothing is touched.
mkdir "$data/tarvenor.lock"
before=$(snapshot)
(cd "$data" && QT_QPA_PLATFORM=offscreen exec ./tarvenor >"$work/sixth.out" 2>"$work/sixth.err") &
pids+=($!)
ends "$!"
[ "$status" != "running" ] && [ "$status" -ne 0 ] || fail "a folder in place of the lock: status $status"
grep -q "a folder named tarvenor.lock" "$work/sixth.err" ||
  fail "a folder in place of the lock was not named: $(cat "$work/sixth.err")"
[ "$(snapshot)" = "$before" ] && [ -d "$data/tarvenor.lock" ] ||
  fail "a folder in place of the lock: files changed"
echo "one-copy test passed"
