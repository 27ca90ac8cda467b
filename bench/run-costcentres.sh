#!/usr/bin/env bash
# The cost-centre distribution of an entry of 500 distributed lines, outside the dialog:
# finding the lines, loading each distribution and writing its statements, the best of
# BENCH_REPEAT runs (default 5).
#   bench/run-costcentres.sh
# Target: under 200 ms on SQLite.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LUPARIO_BUILD_DIR:-$root/build}
"$root/scripts/build" --target bench_ccosto >/dev/null
"$build/bin/bench_ccosto" "$root/db/schema.sql" "$build/bench/ccosto" --repeat "${BENCH_REPEAT:-5}"
