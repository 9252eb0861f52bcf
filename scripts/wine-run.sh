#!/usr/bin/env bash
# Runs one Windows program inside the current Wine session, bounded in time.
# The code page is 936 for the Wine processes only: the shell has no such locale.
set -uo pipefail
: "${WINEPREFIX:?start the session first (scripts/wine-session.sh start)}"
limit=${KV_RUN_TIMEOUT:-240}
exec timeout --kill-after=5 "$limit" env LC_ALL=zh_CN.UTF-8 wine "$@"
