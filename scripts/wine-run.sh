#!/usr/bin/env bash
# Runs one Windows program inside the current Wine session, bounded in time, and
# prints its output when it ends. The output goes through a file: helper processes
# that Wine starts on the way (services, the desktop) inherit the program's handles
# and would keep a pipe open for good.
# The locale (code page 936, Unix names in UTF-8) is the session's, for the Wine
# processes only: the shell itself has no such locale.
set -uo pipefail
: "${WINEPREFIX:?start the session first (scripts/wine-session.sh start)}"
: "${KV_WINE_LOCPATH:?start the session first (scripts/wine-session.sh start)}"
limit=${KV_RUN_TIMEOUT:-240}
output=$(mktemp)
timeout --kill-after=5 "$limit" env LC_ALL=zh_CN.UTF-8 LOCPATH="$KV_WINE_LOCPATH" wine "$@" </dev/null >"$output" 2>&1
status=$?
cat "$output"
rm -f "$output"
[ $status -eq 124 ] && echo "wine-run: $1 did not end within $limit s" >&2
exit $status
