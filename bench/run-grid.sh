#!/usr/bin/env bash
# The paged grid and the spreadsheet export against their targets:
#   first page of 1,000,000 rows within 1.5x the first page of 10,000 rows, any
#   later page under 100 ms, grid memory independent of the table size;
#   export of 100,000 rows x 10 columns within 1.3x a plain C program reading
#   SQLite directly and writing the same workbook with libxlsxwriter in
#   constant-memory mode (bench_exportacion_plana), whole process against whole
#   process, under 150 MB peak.
# The tables are made once in <build>/bench/grilla.db and exporta.db. The two
# export sides run in turn BENCH_REPEAT times (default 7) and the medians are
# compared: the machine is shared, so a burst of load falls on both sides alike.
# BENCH_PROGRAM=PATH/bench_grid times another build's export (figures before a change).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LUPARIO_BUILD_DIR:-$root/build}
"$root/scripts/build" --target bench_grid --target bench_exportacion_plana >/dev/null
[ -x /usr/bin/time ] || { echo "bench: /usr/bin/time is needed (apt-get install time)" >&2; exit 1; }
work="$build/bench"
mkdir -p "$work"
repeat=${BENCH_REPEAT:-7}
program=${BENCH_PROGRAM:-$build/bin/bench_grid}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
maximum() { sort -n | tail -1; }
timed() {
  local out=$1; shift
  { /usr/bin/time -f "%e %U %S %M" "$@" >"$out"; } 2>&1 | tail -1
}
col() { printf '%s\n' "$@" | awk -v c="$COL" '{ if (c == "cpu") print $2 + $3; else if (c == "mb") printf "%.1f\n", $4 / 1024; else print $1 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }'; }

if [ "${1:-}" != "--export-only" ]; then
  "$build/bin/bench_grid" paginas "$work"
fi

# The export: the first run makes the table.
"$program" exportar "$work" >/dev/null
cat "$work/exporta.db" >/dev/null
ours=() plain=()
for _ in $(seq "$repeat"); do
  ours+=("$(timed /dev/null "$program" exportar "$work")")
  plain+=("$(timed /dev/null "$build/bin/bench_exportacion_plana" "$work/exporta.db" "$work/plano.xlsx")")
done
wall=$(COL=wall col "${ours[@]}" | median);  plain_wall=$(COL=wall col "${plain[@]}" | median)
cpu=$(COL=cpu col "${ours[@]}" | median);    plain_cpu=$(COL=cpu col "${plain[@]}" | median)
peak=$(COL=mb col "${ours[@]}" | maximum);   plain_peak=$(COL=mb col "${plain[@]}" | maximum)
printf 'export 100,000 rows x 10 columns: ExportarExcel %6.3f s wall %6.3f s cpu, peak %5s MB (%s bytes) | plain C %6.3f s wall %6.3f s cpu, peak %5s MB (%s bytes) | ratio wall %s cpu %s (medians of %s)\n' \
  "$wall" "$cpu" "$peak" "$(stat -c %s "$work/exportado.xlsx")" "$plain_wall" "$plain_cpu" "$plain_peak" "$(stat -c %s "$work/plano.xlsx")" \
  "$(ratio "$wall" "$plain_wall")" "$(ratio "$cpu" "$plain_cpu")" "$repeat"
