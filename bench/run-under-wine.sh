#!/usr/bin/env bash
# Builds one Windows benchmark of bench/ and runs it under Wine in a session of its own,
# apart from the tests' session: bench/run-under-wine.sh TARGET [ARGS...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KV_BUILD_DIR:-$root/build}
target=${1:?benchmark target}
shift
KV_WERROR=${KV_WERROR:-ON} bash "$root/scripts/build.sh" win
cmake --build "$build/win" --target "$target"
session() { bash "$root/scripts/wine-session.sh" "$@"; }
trap 'session stop "$build/bench-win"' EXIT
eval "$(session start "$build/bench-win")"
KV_RUN_TIMEOUT=${KV_RUN_TIMEOUT:-1800} bash "$root/scripts/wine-run.sh" \
  "$build/win/bench/$target.exe" "$@"
