#!/usr/bin/env bash
# The grouped report of the voucher analysis against the sqlite3 shell on the same query and
# file, at 10,000 and 100,000 vouchers ("Todos", no row limit), and the "OT Facturadas" report
# of 10,000 invoices with its lookups per row.
#   bench/run-analysis.sh [N ...]     (default: 10000 100000)
# Databases are kept in <build>/bench and made once per size. BENCH_REPEAT=N runs each side N
# times and keeps the best (default 5).
# Target: writeHTML within 2.5x the time of `sqlite3 -html`, under 100 MB peak at 100,000.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LUPARIO_BUILD_DIR:-$root/build}
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10000 100000)
"$root/scripts/build" --target bench_analisis --target lupario_sqlite >/dev/null
command -v sqlite3 >/dev/null || { echo "bench: sqlite3 is needed (apt-get install sqlite3)" >&2; exit 1; }
work="$build/bench"
mkdir -p "$work"
ext="$build/bin/lupario_sqlite"
repeat=${BENCH_REPEAT:-5}

best() { sort -n | head -1; }
field() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p" <<<"$2"; }

for n in "${sizes[@]}"; do
  db="$work/analisis-$n.db"
  [ -f "$db" ] || "$build/bin/bench_analisis" --generate "$db" "$n"
  cat "$db" >/dev/null
  ours=$("$build/bin/bench_analisis" "$db" "$work/analisis-$n.htm" --sql "$work/analisis-$n.sql" --repeat "$repeat")
  secs=$(field seconds "$ours")
  shell_times=()
  for _ in $(seq "$repeat"); do
    t=$( { /usr/bin/time -f "%e %M" sqlite3 -html -cmd ".load $ext" "$db" <"$work/analisis-$n.sql" \
            >"$work/sqlite3-analisis-$n.html"; } 2>&1 | tail -1)
    shell_times+=("$t")
  done
  shell_secs=$(printf '%s\n' "${shell_times[@]}" | awk '{print $1}' | best)
  ratio=$(awk -v a="$secs" -v b="$shell_secs" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }')
  printf 'vouchers %-7s rows %-7s writeHTML %6.3f s (%s bytes, peak %s MB) | sqlite3 -html %6.3f s | ratio %s\n' \
    "$n" "$(field rows "$ours")" "$secs" "$(field bytes "$ours")" "$(field peak_rss_mb "$ours")" "$shell_secs" "$ratio"
done

db="$work/facturas-10000.db"
[ -f "$db" ] || "$build/bin/bench_analisis" --generate "$db" 10000 10000
ours=$("$build/bin/bench_analisis" "$db" "$work/facturas-10000.htm" --invoiced --repeat "$repeat")
printf 'OT Facturadas: rows %s in %s s, %s us per row (peak %s MB)\n' "$(field rows "$ours")" "$(field seconds "$ours")" \
  "$(field us_per_row "$ours")" "$(field peak_rss_mb "$ours")"
