#!/usr/bin/env bash
# The print data of an invoice of 500 item lines with lots and dispatch data and of a receipt
# of 200 applications, each the best of BENCH_REPEAT runs (default 5), with the statements one
# run executes and the rows it writes.
#   bench/run-printing.sh
# Target: each under 300 ms on SQLite.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LUPARIO_BUILD_DIR:-$root/build}
"$root/scripts/build" --target bench_impresion >/dev/null
"$build/bin/bench_impresion" "$root/db/schema.sql" "$build/bench/impresion" --repeat "${BENCH_REPEAT:-5}"
