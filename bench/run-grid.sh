#!/usr/bin/env bash
# The paged grid and the spreadsheet export against their targets:
#   first page of 1,000,000 rows within 1.5x the first page of 10,000 rows, any
#   later page under 100 ms, grid memory independent of the table size;
#   export of 100,000 rows x 10 columns within 1.5x a plain libxlsxwriter program
#   in constant-memory mode, under 150 MB peak.
# The tables are made once in <build>/bench/grilla.db.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LUPARIO_BUILD_DIR:-$root/build}
"$root/scripts/build" --target bench_grid >/dev/null
work="$build/bench"
mkdir -p "$work"
"$build/bin/bench_grid" paginas "$work"
# The export in a process of its own, so its peak memory is its own.
"$build/bin/bench_grid" exportar "$work"
