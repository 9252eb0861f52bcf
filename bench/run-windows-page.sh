#!/usr/bin/env bash
# Builds the windows-page benchmark and runs it under Wine in a session of its own,
# apart from the tests' session: bench/run-windows-page.sh [COUNT...] (default 100 1000 3000).
exec bash "$(dirname "$0")/run-under-wine.sh" bench_windows_page "$@"
