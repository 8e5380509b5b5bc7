#!/usr/bin/env bash
# How long whole-text commands freeze the real program, seen from outside as a window
# manager sees it: the installed-style executable in an X server (Xvfb) on a 10.5 MB
# text (two spaces after each full stop) whose every word has a fixed translation. For
# each command, pressed with its key through xdotool, x_ping pings the window every
# 2 ms; the longest wait for an answer is the longest freeze. Beside each command, the
# same probe on the idle window is the reference (what a ping waits on this machine).
# Target: no freeze of 100 ms or more.
#   bench/real_window_freeze.sh BUILD-DIR [TARVENOR] [SECONDS-PER-COMMAND]
# TARVENOR defaults to BUILD-DIR/tarvenor; BUILD-DIR gives bench_translation and x_ping.
set -euo pipefail
build=$(cd "$1" && pwd)
program=${2:-$build/tarvenor}
seconds=${3:-8}
data=$(mktemp -d /tmp/tarvenor-freeze.XXXXXX)
display=:$((70 + RANDOM % 20))
cleanup() {
  [[ -n "${app:-}" ]] && kill -KILL "$app" 2>/dev/null || true
  [[ -n "${xvfb:-}" ]] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$data"
}
trap cleanup EXIT

"$build/bench/bench_translation" --write "$data" 10.5
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
"$program" --data-dir "$data" >/dev/null 2>&1 &
app=$!
# The main window: of the program's windows of that name, the one that takes pings.
window=
for _ in $(seq 100); do
  for w in $(xdotool search --name "^Tarvenor Translation Desktop" 2>/dev/null); do
    if xprop -id "$w" WM_PROTOCOLS 2>/dev/null | grep -q _NET_WM_PING; then window=$w; fi
  done
  [[ -n "$window" ]] && break
  sleep 0.1
done
xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 3 # the text laid out and painted

# Pings the window for the given seconds while the keys are pressed.
probe() {
  local out
  out=$(mktemp)
  "$build/bench/x_ping" "$window" "$seconds" >"$out" &
  local pinger=$!
  sleep 0.3
  [[ $# -gt 0 ]] && xdotool key --clearmodifiers "$@"
  wait "$pinger"
  cat "$out"
  rm -f "$out"
}

echo "Whole-text commands on a 10.5 MB text in the real window (Xvfb), pinged every 2 ms for ${seconds} s each"
echo
echo "| command | longest freeze ms (< 100) | pings >= 100 ms | median ping ms | idle window: longest / median ping ms |"
echo "|---|---|---|---|---|"
row() {
  local name=$1
  shift
  read -r idleLongest idleMedian _ _ < <(probe)
  read -r longest median _ late < <(probe "$@")
  echo "| $name | $longest | $late | $median | $idleLongest / $idleMedian |"
}
# Open first, while the text has no unsaved changes (else a question comes first):
# Ctrl+O, the file's name typed into the dialog, Enter.
read -r idleLongest idleMedian _ _ < <(probe)
out=$(mktemp)
"$build/bench/x_ping" "$window" "$seconds" >"$out" &
pinger=$!
sleep 0.3
xdotool key --clearmodifiers ctrl+o
sleep 1.5
xdotool type --delay 5 "$data/story.txt"
xdotool key Return
wait "$pinger"
read -r longest median _ late <"$out"
rm -f "$out"
echo "| Open file, 10.5 MB (Ctrl+O) | $longest | $late | $median | $idleLongest / $idleMedian |"
row "translation pass (Alt+T)" alt+t
row "Ctrl+Z after the pass" ctrl+z
row "Clear double spaces (Alt+D)" alt+d
row "Clear Text (Alt+C)" alt+c
