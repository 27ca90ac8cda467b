#!/usr/bin/env bash
# The differences page writer against the sqlite3 shell on the same query and
# file, at 10,000 and 100,000 differences (demo scales 10 and 100).
#   bench/run-differences.sh [SCALE ...]     (default: 10 100)
# Demo databases are kept in <build>/bench and made once per scale. BENCH_REPEAT=N
# runs each side N times and keeps the best (default 5).
# Target: writeHTML within 2x the time of `sqlite3 -html`, under 150 MB peak at 100,000.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LUPARIO_BUILD_DIR:-$root/build}
scales=("$@")
[ ${#scales[@]} -gt 0 ] || scales=(10 100)
"$root/scripts/build" --target bench_differences --target lupario-demogen --target lupario_sqlite >/dev/null
command -v sqlite3 >/dev/null || { echo "bench: sqlite3 is needed (apt-get install sqlite3)" >&2; exit 1; }
work="$build/bench"
mkdir -p "$work"
ext="$build/bin/lupario_sqlite"
repeat=${BENCH_REPEAT:-5}   # best of N on both sides: the machine is shared

best() { sort -n | head -1; }

for scale in "${scales[@]}"; do
  db="$work/demo-$scale.db"
  [ -f "$db" ] || "$build/bin/lupario-demogen" --schema "$root/db/schema.sql" --out "$db" --scale "$scale" >/dev/null
  # Warm the page cache once so both sides read the file from memory.
  cat "$db" >/dev/null

  ours=$("$build/bin/bench_differences" "$db" "$work/ViviDIRI-$scale.htm" --sql "$work/query-$scale.sql" --repeat "$repeat")
  secs=$(sed -n 's/.*seconds=\([0-9.]*\).*/\1/p' <<<"$ours")
  rows=$(sed -n 's/.*rows=\([0-9]*\).*/\1/p' <<<"$ours")
  bytes=$(sed -n 's/.*bytes=\([0-9]*\).*/\1/p' <<<"$ours")
  peak=$(sed -n 's/.*peak_rss_mb=\([0-9.]*\).*/\1/p' <<<"$ours")

  shell_times=()
  for _ in $(seq "$repeat"); do
    t=$( { /usr/bin/time -f "%e %M" sqlite3 -html -cmd ".load $ext" "$db" <"$work/query-$scale.sql" \
            >"$work/sqlite3-$scale.html"; } 2>&1 | tail -1)
    shell_times+=("$t")
  done
  shell_secs=$(printf '%s\n' "${shell_times[@]}" | awk '{print $1}' | best)
  shell_peak=$(printf '%s\n' "${shell_times[@]}" | awk '{printf "%.1f\n", $2/1024}' | best)
  shell_rows=$(grep -c '^<TR>' "$work/sqlite3-$scale.html" || true)
  ratio=$(awk -v a="$secs" -v b="$shell_secs" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }')
  printf 'scale %-4s rows %-7s writeHTML %6.3f s (%s bytes, peak %s MB) | sqlite3 -html %6.3f s (%s rows, peak %s MB) | ratio %s\n' \
    "$scale" "$rows" "$secs" "$bytes" "$peak" "$shell_secs" "$shell_rows" "$shell_peak" "$ratio"
done
