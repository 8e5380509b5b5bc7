#!/usr/bin/env bash
# Installs the program into a scratch prefix as `cmake --install` does and checks the
# files, validates the desktop entry and the AppStream metainfo, starts the installed
# copy to see it keep its data in the per-user folder, and builds the .deb and checks
# what it holds.
set -euo pipefail
build="$1"
work=$(mktemp -d)
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

expected="bin/tarvenor
share/applications/tarvenor.desktop
share/icons/hicolor/128x128/apps/tarvenor.png
share/icons/hicolor/16x16/apps/tarvenor.png
share/icons/hicolor/24x24/apps/tarvenor.png
share/icons/hicolor/256x256/apps/tarvenor.png
share/icons/hicolor/32x32/apps/tarvenor.png
share/icons/hicolor/48x48/apps/tarvenor.png
share/icons/hicolor/64x64/apps/tarvenor.png
share/icons/hicolor/scalable/apps/tarvenor.svg
share/metainfo/org.tarvenor.tarvenor.metainfo.xml"

# --- cmake --install ---
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
installed=$(cd "$prefix" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$installed" = "$expected" ] || { diff <(echo "$expected") <(echo "$installed") >&2; fail "installed files differ"; }
[ -x "$prefix/bin/tarvenor" ] || fail "the installed program is not executable"

desktop-file-validate "$prefix/share/applications/tarvenor.desktop" ||
  fail "desktop-file-validate found errors"
appstreamcli validate --no-net "$prefix/share/metainfo/org.tarvenor.tarvenor.metainfo.xml" ||
  fail "appstreamcli found problems"

# --- the installed copy keeps its data in the per-user folder, never beside itself ---
home="$work/home"
mkdir -p "$home"
(cd "$work" && exec env -u XDG_DATA_HOME HOME="$home" QT_QPA_PLATFORM=offscreen \
  "$prefix/bin/tarvenor" >"$work/app.log" 2>&1) &
app_pid=$!
data="$home/.local/share/tarvenor"
for _ in $(seq 100); do [ -f "$data/appconfig.ini" ] && break; sleep 0.1; done
kill "$app_pid" 2>/dev/null || true
wait "$app_pid" 2>/dev/null || true
app_pid=""
[ -f "$data/appconfig.ini" ] && [ -f "$data/defaulttext.txt.cfg" ] ||
  { cat "$work/app.log" >&2; fail "the installed program did not use $data"; }
[ "$(ls "$prefix/bin")" = "tarvenor" ] || fail "the installed program wrote beside itself"

# --- the .deb ---
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$work"/package/tarvenor_*.deb)
packaged=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./usr/||' | LC_ALL=C sort)
[ "$packaged" = "$expected" ] || { diff <(echo "$expected") <(echo "$packaged") >&2; fail "the package's files differ"; }
[ "$(dpkg-deb -f "$deb" Package)" = tarvenor ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = 1.0.5 ] || fail "package version"
depends=$(dpkg-deb -f "$deb" Depends)
for need in libqt6widgets6 fonts-freefont-ttf; do
  [[ "$depends" == *"$need"* ]] || fail "the package does not depend on $need: $depends"
done
echo "install test passed"
