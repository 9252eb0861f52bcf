#!/usr/bin/env bash
# Plants, one at a time, each fault of scripts/mutants.txt in a scratch copy of the
# source tree, builds the copy and runs the tests its row names; a fault that no test
# catches survives. Run on demand; it is not part of the test command.
#   scripts/mutants.sh [REGEX]   every row, or only the rows whose id or file matches
# Works under BUILD_DIR/mutants (default build/mutants): src/ is the copy (the
# checkout's tracked and untracked files, uncommitted changes included), native/, fuzz/
# and win/ its build trees, kept between runs for incremental builds, logs/ one log per
# row. The Windows tests run in a Wine session of their own. The checkout and its own
# build trees are never touched.
# Exits 0 when every fault is caught, 1 when one survives or a row is broken (its sed
# changes nothing, its fault does not build, its pattern names no test), 2 when the copy
# fails its tests before any fault is planted or the table cannot be read.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
table=$root/scripts/mutants.txt
work=${KV_BUILD_DIR:-$root/build}/mutants
src=$work/src
logs=$work/logs
saved=$work/saved-file
select=${1:-}
trees=(native fuzz win)
# A planted fault may hang a program; the slowest test program takes about 15 s.
export KV_RUN_TIMEOUT=${KV_RUN_TIMEOUT:-90}

say() { printf '%s\n' "$*" >&2; }

# --- the table ------------------------------------------------------------------------

ids=() files=() patterns=() scripts=()
read_table() {
  local line number=0 id file pattern script
  declare -A seen=()
  while IFS= read -r line || [ -n "$line" ]; do
    number=$((number + 1))
    [[ $line =~ ^[[:space:]]*(#|$) ]] && continue
    read -r id file pattern script <<<"$line"
    if [ -z "$script" ]; then
      say "mutants: $table:$number: a row needs an id, a file, a test pattern and a sed script"
      return 1
    fi
    if [[ $pattern == *[\(\)]* ]]; then
      say "mutants: $table:$number: a test pattern is alternatives without parentheses"
      return 1
    fi
    if [ -n "${seen[$id]:-}" ]; then
      say "mutants: $table:$number: id $id is already used on line ${seen[$id]}"
      return 1
    fi
    seen[$id]=$number
    if [ -n "$select" ] && ! grep -qE -- "$select" <<<"$id $file"; then continue; fi
    ids+=("$id") files+=("$file") patterns+=("$pattern") scripts+=("$script")
  done <"$table"
}

# --- the scratch copy -----------------------------------------------------------------

# Copies what differs by content, so that a file that is the same keeps its time and
# builds nothing; a copied file is newer than anything built from the one it replaces.
sync_copy() {
  local wanted have file
  wanted=$(mktemp) have=$(mktemp)
  git -C "$root" ls-files --cached --others --exclude-standard |
    while IFS= read -r file; do [ -f "$root/$file" ] && printf '%s\n' "$file"; done |
    grep -v '^build/' | sort >"$wanted"
  mkdir -p "$src"
  while IFS= read -r file; do
    if ! cmp -s "$root/$file" "$src/$file"; then
      mkdir -p "$(dirname "$src/$file")"
      cp --preserve=mode "$root/$file" "$src/$file"
    fi
  done <"$wanted"
  (cd "$src" && find . -type f | sed 's|^\./||' | sort) >"$have"
  comm -13 "$wanted" "$have" | while IFS= read -r file; do rm -f "$src/$file"; done
  rm -f "$wanted" "$have"
}

build_tree() { # tree log
  local tree=$1 log=$2
  [ -d "$work/$tree" ] || return 0
  cmake --build "$work/$tree" -j "$(nproc)" >>"$log" 2>&1
}

# The number of tests of the tree that the pattern selects.
tests_in() { # tree pattern
  [ -d "$work/$1" ] || { echo 0; return; }
  ctest --test-dir "$work/$1" -N -R "$2" 2>/dev/null | sed -n 's/^Total Tests: //p'
}

# The first test that a ctest run printed as failed, and how many more failed.
failed_names() { # log
  sed -n '/The following tests FAILED:/,$p' "$1" |
    sed -n 's/^[[:space:]]*[0-9]* - \([^ ]*\) .*/\1/p' |
    awk 'NR == 1 { first = $0 } END { if (NR > 1) printf "%s (+%d)", first, NR - 1; else printf "%s", first }'
}

# --- the Wine session -----------------------------------------------------------------

session_up=
start_session() {
  local env
  env=$(bash "$src/scripts/wine-session.sh" start "$work/win") || return 1
  eval "$env"
  session_up=1
}
stop_session() {
  [ -n "$session_up" ] || return 0
  bash "$src/scripts/wine-session.sh" stop "$work/win" >/dev/null 2>&1
  session_up=
}

run_tests() { # tree pattern log
  local tree=$1 pattern=$2 log=$3 jobs
  jobs=$(nproc)
  [ "$tree" = win ] && jobs=6 # the desktop's programs run one at a time anyway
  ctest --test-dir "$work/$tree" -R "$pattern" --output-on-failure --stop-on-failure \
    -j "$jobs" --timeout 120 >>"$log" 2>&1
}

# --- one row --------------------------------------------------------------------------

planted=
restore() {
  [ -n "$planted" ] || return 0
  cp "$saved" "$src/$planted" # not the old time: what was built from the fault must go
  planted=
}

cleanup() {
  restore
  stop_session
}
trap cleanup EXIT
trap 'exit 130' INT TERM

results=() details=() lines=()
run_row() { # index
  local i=$1 id=${ids[$1]} file=${files[$1]} pattern=${patterns[$1]} script=${scripts[$1]}
  local log=$logs/$id.log tree changed caught=
  : >"$log"
  printf 'row %s\nfile %s\ntests %s\nsed %s\n\n' "$id" "$file" "$pattern" "$script" >>"$log"
  lines[i]=-
  if [ ! -f "$src/$file" ]; then
    results[i]=BROKEN details[i]="no file $file"
    return
  fi
  local selected=() count
  for tree in "${trees[@]}"; do
    count=$(tests_in "$tree" "$pattern")
    [ "${count:-0}" -gt 0 ] && selected+=("$tree")
  done
  if [ ${#selected[@]} -eq 0 ]; then
    results[i]=BROKEN details[i]="the pattern names no test"
    return
  fi
  cp "$src/$file" "$saved"
  planted=$file
  if ! sed -i -e "$script" "$src/$file" 2>>"$log"; then
    restore
    results[i]=BROKEN details[i]="the sed script fails"
    return
  fi
  diff "$saved" "$src/$file" >>"$log"
  changed=$(diff "$saved" "$src/$file" | awk '/^</ { gone++ } /^>/ { came++ }
    END { print (gone > came ? gone : came) + 0 }')
  lines[i]=$changed
  if cmp -s "$saved" "$src/$file"; then
    restore
    results[i]=BROKEN details[i]="the sed script changes nothing"
    return
  fi
  # Tree by tree, the cheap one first: what the unit tests catch builds no Windows tree.
  for tree in "${selected[@]}"; do
    if ! build_tree "$tree" "$log"; then
      restore
      results[i]=BROKEN details[i]="the fault does not build ($tree)"
      return
    fi
    printf '\n--- %s tests\n' "$tree" >>"$log"
    if ! run_tests "$tree" "$pattern" "$log"; then
      caught=$(failed_names "$log")
      caught=${caught:-"the $tree tests (see the log)"}
      if [ "$tree" = win ]; then # no process of the fault lives on
        stop_session
        start_session || { say "mutants: the Wine session does not start again"; exit 2; }
      fi
      break
    fi
  done
  restore
  if [ -n "$caught" ]; then
    results[i]=caught details[i]=$caught
  else
    results[i]=SURVIVED details[i]="no test of $pattern fails"
  fi
}

# --- the run --------------------------------------------------------------------------

read_table || exit 2
if [ ${#ids[@]} -eq 0 ]; then
  say "mutants: no row of $table matches '$select'"
  exit 2
fi
if [ "$(id -u)" -eq 0 ]; then bash "$root/scripts/setup.sh"; else sudo bash "$root/scripts/setup.sh"; fi ||
  exit 2
mkdir -p "$logs"
rm -f "$logs"/*.log
started=$SECONDS

say "mutants: copying the source tree to $src"
sync_copy
say "mutants: building the copy"
KV_BUILD_DIR=$work KV_WERROR=OFF bash "$src/scripts/build.sh" all >"$logs/build.log" 2>&1 || {
  say "mutants: the copy does not build; see $logs/build.log"
  exit 2
}
# Every test that a row names must pass before any fault is planted.
# Their alternatives, each once and ungrouped: ctest's regular expressions fail to compile
# with more than a few groups, and then select no test at all.
union=$(printf '%s\n' "${patterns[@]}" | tr '|' '\n' | sort -u | paste -sd '|')
if [ "$(tests_in win "$union")" -gt 0 ] 2>/dev/null; then
  start_session || { say "mutants: the Wine session does not start"; exit 2; }
fi
say "mutants: running the rows' tests on the copy as it is"
for tree in "${trees[@]}"; do
  [ "$(tests_in "$tree" "$union")" -gt 0 ] 2>/dev/null || continue
  if ! run_tests "$tree" "$union" "$logs/clean.log"; then
    say "mutants: the copy fails $(failed_names "$logs/clean.log") with no fault planted; see $logs/clean.log"
    exit 2
  fi
done

total=${#ids[@]}
width=3
for id in "${ids[@]}"; do [ ${#id} -gt "$width" ] && width=${#id}; done
for i in "${!ids[@]}"; do
  row_started=$SECONDS
  run_row "$i"
  say "$(printf '[%2d/%d] %-8s %-*s %4ds  %s' $((i + 1)) "$total" "${results[i]}" "$width" \
    "${ids[i]}" $((SECONDS - row_started)) "${details[i]}")"
done

survived=0 broken=0 caught=0
printf '\n%-8s  %-*s  %5s  %s\n' result "$width" row lines 'caught by / why not'
for i in "${!ids[@]}"; do
  printf '%-8s  %-*s  %5s  %s\n' "${results[i]}" "$width" "${ids[i]}" "${lines[i]}" "${details[i]}"
  case ${results[i]} in
    caught) caught=$((caught + 1)) ;;
    SURVIVED) survived=$((survived + 1)) ;;
    *) broken=$((broken + 1)) ;;
  esac
done
printf '\n%d rows: %d caught, %d survived, %d broken, in %d s; logs in %s\n' "$total" "$caught" \
  "$survived" "$broken" $((SECONDS - started)) "$logs"
[ "$survived" -eq 0 ] && [ "$broken" -eq 0 ]
