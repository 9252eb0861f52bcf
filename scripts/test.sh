#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test of the three tiers:
# unit (native), win (Windows test programs under Wine) and e2e (Kestrovane.exe under
# Wine, driven by a driver program). Exits non-zero on any failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KV_BUILD_DIR:-$root/build}

if [ "$(id -u)" -eq 0 ]; then bash "$root/scripts/setup.sh"; else sudo bash "$root/scripts/setup.sh"; fi
bash "$root/scripts/build.sh" all

status=0
ctest --test-dir "$build/native" --output-on-failure -j "$(nproc)" || status=1
if [ -f "$root/fuzz/CMakeLists.txt" ]; then
  ctest --test-dir "$build/fuzz" --output-on-failure -j "$(nproc)" || status=1
fi

session() { bash "$root/scripts/wine-session.sh" "$@"; }
trap 'session stop "$build/win"' EXIT
eval "$(session start "$build/win")"
ctest --test-dir "$build/win" --output-on-failure -j 6 --timeout 300 || status=1

exit $status
