#!/usr/bin/env bash
# The grouped report of the voucher analysis against the sqlite3 shell on the same query and
# file, whole process against whole process, at 10,000 and 100,000 vouchers ("Todos", no row
# limit), and the "OT Facturadas" report of 10,000 invoices with its lookups per row.
#   bench/run-analysis.sh [N ...]     (default: 10000 100000)
# Databases are kept in <build>/bench and made once per size. The two sides run in turn
# BENCH_REPEAT times (default 7) and the medians are compared: the machine is shared, so a
# burst of load falls on both sides alike. BENCH_PROGRAM=PATH/bench_analisis times another
# build's report on the same files (figures before a change).
# Target: at most 1.3x the time of `sqlite3 -html`, under 100 MB peak at 100,000.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LUPARIO_BUILD_DIR:-$root/build}
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10000 100000)
"$root/scripts/build" --target bench_analisis --target lupario_sqlite >/dev/null
command -v sqlite3 >/dev/null || { echo "bench: sqlite3 is needed (apt-get install sqlite3)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "bench: /usr/bin/time is needed (apt-get install time)" >&2; exit 1; }
work="$build/bench"
mkdir -p "$work"
ext="$build/bin/lupario_sqlite"
repeat=${BENCH_REPEAT:-7}
program=${BENCH_PROGRAM:-$build/bin/bench_analisis}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
maximum() { sort -n | tail -1; }
field() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p" <<<"$2"; }
# "wall user system kilobytes" of one whole process; its output goes to $1.
timed() {
  local out=$1; shift
  { /usr/bin/time -f "%e %U %S %M" "$@" >"$out"; } 2>&1 | tail -1
}
col() { printf '%s\n' "$@" | awk -v c="$COL" '{ if (c == "cpu") print $2 + $3; else if (c == "mb") printf "%.1f\n", $4 / 1024; else print $1 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }'; }

for n in "${sizes[@]}"; do
  db="$work/analisis-$n.db"
  [ -f "$db" ] || "$build/bin/bench_analisis" --generate "$db" "$n"
  sql="$work/analisis-$n.sql"
  info=$("$program" "$db" "$work/analisis-$n.htm" --sql "$sql" --repeat 1)
  cat "$db" >/dev/null   # both sides read the file from memory
  ours=() shell=()
  for _ in $(seq "$repeat"); do
    ours+=("$(timed "$work/analisis-$n.out" "$program" "$db" "$work/analisis-$n.htm" --repeat 1)")
    shell+=("$(timed "$work/sqlite3-analisis-$n.html" sqlite3 -html -cmd ".load $ext" "$db" ".read $sql")")
  done
  wall=$(COL=wall col "${ours[@]}" | median);  shell_wall=$(COL=wall col "${shell[@]}" | median)
  cpu=$(COL=cpu col "${ours[@]}" | median);    shell_cpu=$(COL=cpu col "${shell[@]}" | median)
  peak=$(COL=mb col "${ours[@]}" | maximum);   shell_peak=$(COL=mb col "${shell[@]}" | maximum)
  printf 'vouchers %-7s rows %-7s report %6.3f s wall %6.3f s cpu, peak %5s MB (%s bytes) | sqlite3 -html %6.3f s wall %6.3f s cpu, peak %5s MB | ratio wall %s cpu %s (medians of %s)\n' \
    "$n" "$(field rows "$info")" "$wall" "$cpu" "$peak" "$(field bytes "$info")" "$shell_wall" "$shell_cpu" "$shell_peak" \
    "$(ratio "$wall" "$shell_wall")" "$(ratio "$cpu" "$shell_cpu")" "$repeat"
done

db="$work/facturas-10000.db"
[ -f "$db" ] || "$build/bin/bench_analisis" --generate "$db" 10000 10000
ours=$("$program" "$db" "$work/facturas-10000.htm" --invoiced --repeat 3)
printf 'OT Facturadas: rows %s in %s s, %s us per row (peak %s MB)\n' "$(field rows "$ours")" "$(field seconds "$ours")" \
  "$(field us_per_row "$ours")" "$(field peak_rss_mb "$ours")"
