#!/usr/bin/env bash
# Makes the zh_CN.UTF-8 locale that the Wine processes run in, inside the build folder
# (made once, reused), and prints the folder to give them as LOCPATH. Nothing outside
# the build folder changes: the machine's own locales stay as they are.
# In that locale Wine's code page is 936 and Unix names in UTF-8 reach the programs
# intact; without the locale data Wine would read them in a charset it lacks.
set -euo pipefail
build=$(realpath -m "${1:?build folder}")
folder=$build/locale
locale=$folder/zh_CN.UTF-8

if [ ! -f "$locale/LC_CTYPE" ]; then
  if [ ! -f /usr/share/i18n/locales/zh_CN ]; then
    echo "wine-locale: no locale sources for zh_CN (package locales); run scripts/setup.sh" >&2
    exit 1
  fi
  mkdir -p "$folder"
  rm -rf "$locale.new"
  # localedef exits non-zero for mere warnings; what counts is the data it wrote.
  localedef -i zh_CN -f UTF-8 "$locale.new" >/dev/null 2>&1 || true
  if [ ! -f "$locale.new/LC_CTYPE" ]; then
    echo "wine-locale: localedef could not make zh_CN.UTF-8 in $folder" >&2
    exit 1
  fi
  rm -rf "$locale"
  mv "$locale.new" "$locale"
fi
echo "$folder"
