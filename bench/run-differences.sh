#!/usr/bin/env bash
# The differences page writer against the sqlite3 shell on the same query and
# file, whole process against whole process, at 10,000 and 100,000 differences
# (demo scales 10 and 100).
#   bench/run-differences.sh [SCALE ...]     (default: 10 100)
# The two sides run in turn BENCH_REPEAT times (default 7) and the medians are
# compared: the machine is shared, so a burst of load falls on both sides alike.
# Wall time and processor time (user + system) are both shown; peak memory is
# the largest resident size of each side's runs.
# BENCH_REFERENCE=PATH/bench_differences (another build, e.g. main's) writes the
# first scale's page too, and the two pages must be byte for byte the same.
# BENCH_PROGRAM and BENCH_SCHEMA time another build's writer on its own schema
# (figures before a change).
# Target: at most 1.2x the time of `sqlite3 -html`, memory flat with the rows.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LUPARIO_BUILD_DIR:-$root/build}
scales=("$@")
[ ${#scales[@]} -gt 0 ] || scales=(10 100)
"$root/scripts/build" --target bench_differences --target lupario-demogen --target lupario_sqlite >/dev/null
command -v sqlite3 >/dev/null || { echo "bench: sqlite3 is needed (apt-get install sqlite3)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "bench: /usr/bin/time is needed (apt-get install time)" >&2; exit 1; }
work="$build/bench"
mkdir -p "$work"
ext="$build/bin/lupario_sqlite"
repeat=${BENCH_REPEAT:-7}
# A database made from another schema would time other indexes.
schema=${BENCH_SCHEMA:-$root/db/schema.sql}
program=${BENCH_PROGRAM:-$build/bin/bench_differences}
schema_id=$(sha1sum "$schema" | cut -c1-12)

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
maximum() { sort -n | tail -1; }
# "wall user system kilobytes" of one whole process; its output goes to $1.
timed() {
  local out=$1; shift
  { /usr/bin/time -f "%e %U %S %M" "$@" >"$out"; } 2>&1 | tail -1
}

# An older writer may not know --quiet; it then reads its page back to count the rows.
quiet=(--quiet)
"$program" 2>&1 | grep -q -- --quiet || quiet=()
first=1
for scale in "${scales[@]}"; do
  db="$work/demo-$scale-$schema_id.db"
  [ -f "$db" ] || "$build/bin/lupario-demogen" --schema "$schema" --out "$db" --scale "$scale" >/dev/null
  sql="$work/query-$scale.sql"
  page="$work/ViviDIRI-$scale.htm"
  "$program" "$db" "$page" --sql "$sql" >/dev/null
  cat "$db" >/dev/null   # both sides read the file from memory

  ours=() shell=()
  for _ in $(seq "$repeat"); do
    ours+=("$(timed /dev/null "$program" "$db" "$page" "${quiet[@]}")")
    shell+=("$(timed "$work/sqlite3-$scale.html" sqlite3 -html -cmd ".load $ext" "$db" ".read $sql")")
  done
  col() { printf '%s\n' "$@" | awk -v c="$COL" '{ if (c == "cpu") print $2 + $3; else if (c == "mb") printf "%.1f\n", $4 / 1024; else print $1 }'; }
  wall=$(COL=wall col "${ours[@]}" | median);  shell_wall=$(COL=wall col "${shell[@]}" | median)
  cpu=$(COL=cpu col "${ours[@]}" | median);    shell_cpu=$(COL=cpu col "${shell[@]}" | median)
  peak=$(COL=mb col "${ours[@]}" | maximum);   shell_peak=$(COL=mb col "${shell[@]}" | maximum)
  rows=$(grep -c $'^<TR>\r$' "$page" || true)
  shell_rows=$(grep -c '^<TR>' "$work/sqlite3-$scale.html" || true)
  ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }'; }
  printf 'scale %-4s rows %-7s page %6.3f s wall %6.3f s cpu, peak %5s MB (%s bytes) | sqlite3 -html %6.3f s wall %6.3f s cpu, peak %5s MB (%s rows) | ratio wall %s cpu %s (medians of %s)\n' \
    "$scale" "$rows" "$wall" "$cpu" "$peak" "$(stat -c %s "$page")" "$shell_wall" "$shell_cpu" "$shell_peak" "$shell_rows" \
    "$(ratio "$wall" "$shell_wall")" "$(ratio "$cpu" "$shell_cpu")" "$repeat"

  if [ "$first" = 1 ] && [ -n "${BENCH_REFERENCE:-}" ]; then
    "$BENCH_REFERENCE" "$db" "$work/ViviDIRI-$scale-reference.htm" >/dev/null
    if cmp -s "$page" "$work/ViviDIRI-$scale-reference.htm"; then
      echo "scale $scale: the page is byte for byte the one $BENCH_REFERENCE writes"
    else
      echo "scale $scale: the page DIFFERS from the one $BENCH_REFERENCE writes" >&2
      cmp "$page" "$work/ViviDIRI-$scale-reference.htm" >&2 || true
      exit 1
    fi
  fi
  first=0
done
