#!/usr/bin/env bash
# Kills the real program (offscreen) with SIGKILL at random moments of its close saves on
# a 30 MB vocabulary, and checks each time that every data file holds either its old or
# its new complete content, and that the next start loads it and leaves nothing behind.
#   kill_test.sh ROUNDS PROGRAM
set -euo pipefail
rounds="${1:?how many rounds}"
exe="${2:?the program}"
work=$(mktemp -d)
pid=""
cleanup() {
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export QT_QPA_PLATFORM=offscreen

old="$work/old" new="$work/new" mid="$work/mid" run="$work/run"
mkdir -p "$old" "$new" "$mid" "$run"
install -m 755 "$exe" "$run/tarvenor"
# Unsorted with LF line ends, so the close writes other bytes than it read.
awk 'BEGIN { for (i = 0; i < 900000; i++)
               printf "[w%07d]=translation number %d\n", (i * 7919) % 900000, i }' >"$old/default.tdv"
printf 'yesterday'"'"'s text\nsecond line\n' >"$old/defaulttext.txt"
printf '[settings]\nlanguage=eng\n' >"$old/appconfig.ini"
# The close saves the settings twice (the language, then the title of the input boxes),
# each save complete: a kill between the two leaves this.
printf '[settings]\r\nlanguage=eng\r\n' >"$mid/appconfig.ini"
data_files=(default.tdv defaulttext.txt appconfig.ini default.tdv.bak defaulttext.txt.bak)

reset_run() {
  find "$run" -mindepth 1 ! -name tarvenor -exec rm -rf {} +
  cp "$old"/* "$run"/
}
# Starts the program; start-up is far enough when it has created the (missing)
# settings file of the default text.
start() {
  rm -f "$run/defaulttext.txt.cfg"
  (cd "$run" && exec ./tarvenor >>"$work/log" 2>&1) &
  pid=$!
  for _ in $(seq 600); do [ -e "$run/defaulttext.txt.cfg" ] && return; sleep 0.05; done
  fail "the program did not start"
}
ms() { date +%s%3N; }

# The new content: one close that runs to its end.
reset_run
start
t0=$(ms)
kill -TERM "$pid"
wait "$pid" || fail "SIGTERM did not end the program with status 0"
pid=""
close_ms=$(( $(ms) - t0 ))
for f in "${data_files[@]}"; do cp "$run/$f" "$new/$f"; done
cmp -s "$new/default.tdv.bak" "$old/default.tdv" || fail "default.tdv.bak is not the old vocabulary"
echo "a whole close took ${close_ms} ms"

is_temp() { [[ "$1" =~ \.tarvenor-tmp-[A-Za-z0-9]{6}$ ]]; }
for round in $(seq "$rounds"); do
  reset_run
  start
  kill -TERM "$pid"
  delay=$(( RANDOM * 32768 + RANDOM ))
  delay=$(( delay % (close_ms * 12 / 10 + 1) ))
  sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=""
  for f in "${data_files[@]}"; do
    if [ -e "$run/$f" ]; then
      { [ -e "$old/$f" ] && cmp -s "$run/$f" "$old/$f"; } || cmp -s "$run/$f" "$new/$f" ||
        { [ -e "$mid/$f" ] && cmp -s "$run/$f" "$mid/$f"; } ||
        fail "round $round (killed after ${delay} ms): $f is neither its old nor its new content"
    else
      [ ! -e "$old/$f" ] || fail "round $round: $f is gone"
    fi
  done
  for b in "$run"/backups/*; do
    [ -e "$b" ] && ! is_temp "$b" || continue
    cmp -s "$b" "$old/default.tdv" || fail "round $round: the backup $b is not the old vocabulary"
  done

  # The next start loads what is there, removes what the kill left, and closes cleanly.
  start
  kill -TERM "$pid"
  wait "$pid" || fail "round $round: the next start did not close with status 0"
  pid=""
  cmp -s "$run/default.tdv" "$new/default.tdv" || fail "round $round: the next start lost entries"
  left=$(cd "$run" && find . -type f | while read -r f; do if is_temp "$f"; then echo "$f"; fi; done)
  [ -z "$left" ] || fail "round $round: temporary files left behind: $left"
done
echo "kill test passed: $rounds rounds"
