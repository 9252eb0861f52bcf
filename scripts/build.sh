#!/usr/bin/env bash
# Configures and builds the native tree (logic and its tests) and the Windows tree
# (Kestrovane.exe and the Windows test programs) under BUILD_DIR (default: build/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KV_BUILD_DIR:-$root/build}
werror=${KV_WERROR:-ON}
what=${1:-all}

if [ "$what" = all ] || [ "$what" = native ]; then
  cmake -S "$root" -B "$build/native" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKV_WERROR="$werror" >/dev/null
  cmake --build "$build/native" -j "$(nproc)"
fi
if [ "$what" = all ] || [ "$what" = fuzz ]; then
  if [ -f "$root/fuzz/CMakeLists.txt" ]; then
    CC=clang CXX=clang++ cmake -S "$root/fuzz" -B "$build/fuzz" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKV_WERROR="$werror" >/dev/null
    cmake --build "$build/fuzz" -j "$(nproc)"
  fi
fi
if [ "$what" = all ] || [ "$what" = win ]; then
  cmake -S "$root" -B "$build/win" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKV_WERROR="$werror" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" >/dev/null
  cmake --build "$build/win" -j "$(nproc)"
fi
