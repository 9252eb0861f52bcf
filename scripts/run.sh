#!/usr/bin/env bash
# Installs what is missing, builds Kestrovane.exe and starts it under Wine.
# With a display ($DISPLAY set) it runs there until you close it. Without one it runs
# on a headless display of its own, writes a screenshot of the screen once the main
# window shows, prints the screenshot's path and closes the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KV_BUILD_DIR:-$root/build}

if [ "$(id -u)" -eq 0 ]; then bash "$root/scripts/setup.sh"; else sudo bash "$root/scripts/setup.sh"; fi
KV_WERROR=OFF bash "$root/scripts/build.sh" win
exe=$build/win/Kestrovane.exe

if [ -n "${DISPLAY:-}" ]; then
  export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEPREFIX=${WINEPREFIX:-$build/run-prefix}
  locales=$(bash "$root/scripts/wine-locale.sh" "$build")
  exec env LC_ALL=zh_CN.UTF-8 LOCPATH="$locales" wine "$exe"
fi

session() { bash "$root/scripts/wine-session.sh" "$@"; }
trap 'session stop "$build/run"' EXIT
eval "$(session start "$build/run")"
shot=$build/run/Kestrovane-screenshot.png
LC_ALL=zh_CN.UTF-8 LOCPATH=$KV_WINE_LOCPATH wine "$exe" </dev/null >/dev/null 2>&1 &
program=$!
for _ in $(seq 150); do
  xdotool search --name '^Tarnvell$' >/dev/null 2>&1 && break
  kill -0 "$program" 2>/dev/null || { echo "Kestrovane.exe ended before its window showed" >&2; exit 1; }
  sleep 0.2
done
sleep 1
import -window root "$shot"
echo "Kestrovane is running on a headless display; screenshot: $shot"
kill "$program" 2>/dev/null || true
