#!/usr/bin/env bash
# Starts or stops the Wine session that the Windows tests and the program run in:
# an Xvfb display of its own, a prefix under the build folder (made once, reused),
# one Wine virtual desktop for every program and a persistent wineserver.
#   wine-session.sh start BUILD_DIR   prints the session's environment as export lines
#   wine-session.sh stop BUILD_DIR    stops every process the session started, by id
# The programs run in the zh_CN.UTF-8 locale of the build folder (scripts/wine-locale.sh):
# code page 936, Unix names read as UTF-8. Run them through scripts/wine-run.sh.
set -euo pipefail

action=${1:?start or stop}
build=$(realpath -m "${2:?build folder}")
state=$build/wine-session
prefix=$build/wine-prefix
mkdir -p "$state"

export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

stop_pid() {
  local file=$1
  [ -f "$file" ] || return 0
  local pid; pid=$(cat "$file")
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  fi
  rm -f "$file"
}

stop_session() {
  if [ -f "$state/wineserver.pid" ]; then
    wineserver -k >/dev/null 2>&1 || true
  fi
  stop_pid "$state/wineserver.pid"
  stop_pid "$state/xvfb.pid"
  rm -f "$state/display"
}

free_display() {
  local n
  for n in $(seq 91 250); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then echo "$n"; return; fi
  done
  echo "wine-session: no free X display number" >&2
  return 1
}

start_xvfb() {
  local n; n=$(free_display)
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp </dev/null >"$state/xvfb.log" 2>&1 &
  echo $! >"$state/xvfb.pid"
  for _ in $(seq 100); do
    [ -e "/tmp/.X11-unix/X$n" ] && { echo ":$n" >"$state/display"; return; }
    sleep 0.1
  done
  echo "wine-session: Xvfb did not start on :$n" >&2
  return 1
}

make_prefix() {
  [ -f "$prefix/.kestrovane-ready" ] && return
  rm -rf "$prefix"
  wineboot -i </dev/null >/dev/null 2>&1
  wineserver -w
  # On the bare X server every minimise stalls; one virtual desktop for all programs.
  wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /t REG_SZ /d Default /f >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /t REG_SZ /d 1280x1024 /f >/dev/null 2>&1
  wineserver -w
  touch "$prefix/.kestrovane-ready"
}

case $action in
  start)
    stop_session
    locales=$(bash "$(dirname "$0")/wine-locale.sh" "$build")
    start_xvfb
    export DISPLAY; DISPLAY=$(cat "$state/display")
    make_prefix
    # Started by hand: an implicit server keeps the caller's output open.
    wineserver -f -p </dev/null >/dev/null 2>&1 &
    echo $! >"$state/wineserver.pid"
    # Start Wine's own services now, with no handles of any caller to inherit.
    LC_ALL=zh_CN.UTF-8 LOCPATH=$locales wine cmd /c exit </dev/null >/dev/null 2>&1 || true
    cat <<ENV
export DISPLAY='$DISPLAY'
export WINEPREFIX='$WINEPREFIX'
export WINEDEBUG='$WINEDEBUG'
export WINEDLLOVERRIDES='$WINEDLLOVERRIDES'
export KV_WINE_SESSION='$state'
export KV_WINE_LOCPATH='$locales'
ENV
    ;;
  stop)
    stop_session
    ;;
  *)
    echo "usage: $0 start|stop BUILD_DIR" >&2
    exit 2
    ;;
esac
