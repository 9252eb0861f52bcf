#!/usr/bin/env bash
# Builds the file picker's probe and runs it under Wine in a session of its own, apart
# from the tests' session: bench/run-picker.sh [FOLDER [FILES]]
# (default C:\windows\system32 and 10000).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KV_BUILD_DIR:-$root/build}
KV_WERROR=${KV_WERROR:-ON} bash "$root/scripts/build.sh" win
cmake --build "$build/win" --target probe_picker_expand
session() { bash "$root/scripts/wine-session.sh" "$@"; }
trap 'session stop "$build/bench-win"' EXIT
eval "$(session start "$build/bench-win")"
KV_RUN_TIMEOUT=${KV_RUN_TIMEOUT:-1800} bash "$root/scripts/wine-run.sh" \
  "$build/win/bench/probe_picker_expand.exe" "$@"
