#!/usr/bin/env bash
# Builds the file picker's probe and runs it under Wine in a session of its own, apart
# from the tests' session: bench/run-picker.sh [FOLDER [FILES]]
# (default C:\windows\system32 and 10000).
exec bash "$(dirname "$0")/run-under-wine.sh" probe_picker_expand "$@"
