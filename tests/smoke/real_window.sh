#!/usr/bin/env bash
# Starts the installed program in a real X window (Xvfb), closes it with Alt+F4 as a
# user would, and checks the four data files byte for byte. Then starts it again with a
# data folder and a text file named on the command line.
set -euo pipefail
exe="$1"
work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# Prints the id of a visible window whose name matches, waiting up to some tenths of a
# second for it; prints nothing when none came.
find_window() { # name pattern, tenths of a second
  local id=""
  for _ in $(seq "$2"); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && break
    sleep 0.1
  done
  echo "$id"
}
# Alt+F4 on the main window, as a user closes it; the program must end, with status 0.
close_with_alt_f4() { # window id
  xdotool windowfocus --sync "$1"
  xdotool key --clearmodifiers alt+F4
  for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$app_pid" 2>/dev/null; then fail "Alt+F4 did not close the window"; fi
  wait "$app_pid" || fail "the program exited with an error"
  app_pid=""
}

install -m 755 "$exe" "$work/tarvenor"

exec 3>"$work/display"
# -noreset: between the two programs the server has no client, and a reset then would
# refuse the second one, whose toolkit aborts without a display.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"
unset QT_QPA_PLATFORM

(cd "$work" && exec ./tarvenor >"$work/app.log" 2>&1) &
app_pid=$!
title='^Tarvenor Translation Desktop v\. 1\.0\.5$'
wid=$(find_window "$title" 100)
[ -n "$wid" ] || fail "the main window did not appear"

# Right after start-up both configuration files exist, empty.
for f in defaulttext.txt.cfg appconfig.ini; do
  [ -f "$work/$f" ] && [ ! -s "$work/$f" ] || fail "$f is not an empty file after start-up"
done

# A dialog's caption is its own, with nothing appended.
xdotool windowfocus --sync "$wid"
xdotool key --clearmodifiers ctrl+i
fid=$(find_window '^Flexion$' 50)
[ -n "$fid" ] || fail "the inflection dialog did not appear"
caption=$(xdotool getwindowname "$fid")
[ "$caption" = "Flexion" ] || fail "the inflection dialog is captioned \"$caption\""
xdotool windowfocus --sync "$fid"
xdotool key --clearmodifiers Escape
for _ in $(seq 50); do
  xdotool search --onlyvisible --name '^Flexion$' >/dev/null 2>&1 || break
  sleep 0.1
done

close_with_alt_f4 "$wid"

expect() { # file, expected bytes (printf format)
  printf "$2" >"$work/expected"
  cmp -s "$work/expected" "$work/$1" || { od -c "$work/$1" >&2; fail "$1 differs"; }
}
expect default.tdv ''
expect defaulttext.txt.cfg ''
expect defaulttext.txt 'This is a test. test_one\r\nOne, two, three, four five, six, seven, \r\neight, \r\nnine, ten.'
expect appconfig.ini '[settings]\r\nlanguage=eng\r\n\r\n[eng]\r\nSTR_NEW_TRANSLATION=New Translation\r\n'

# A data folder and a file named on the command line: the file opens with its settings
# file beside it, and the close keeps everything in the named folder.
printf 'Um texto\r\n' >"$work/story.txt"
(cd "$work" && exec ./tarvenor --data-dir "$work/other" story.txt >"$work/app2.log" 2>&1) &
app_pid=$!
wid=$(find_window "$title" 100)
[ -n "$wid" ] || fail "the main window did not appear with a file named"
for _ in $(seq 50); do [ -f "$work/story.txt.cfg" ] && break; sleep 0.1; done
[ -f "$work/story.txt.cfg" ] || fail "the named file was not opened"
close_with_alt_f4 "$wid"
cmp -s "$work/story.txt" <(printf 'Um texto\r\n') || fail "the named file was changed"
expect other/defaulttext.txt 'Um texto'
# The recent files are written as soon as the file opens, so their section comes first.
expect other/appconfig.ini "[recentfiles]\r\nfile1=$work/story.txt\r\n\r\n[settings]\r\nlanguage=eng\r\n\r\n[eng]\r\nSTR_NEW_TRANSLATION=New Translation\r\n"
echo "smoke test passed"
