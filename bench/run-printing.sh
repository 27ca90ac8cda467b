#!/usr/bin/env bash
# The print data of an invoice of 500 item lines with lots and dispatch data and of a receipt
# of 200 applications, each the best of BENCH_REPEAT runs (default 5), with the statements one
# run executes and the rows it writes; the invoice and a 2,000-line entry printed into PDF files;
# the invoice and the receipt each printed as a whole process against a plain Qt program that
# writes a PDF of the same text, once alone in the report's face and once in the voucher's faces
# with its pictures, all with the program's allocator settings (medians of max(BENCH_REPEAT, 7)
# runs in turns); an amount formatted with a mask against Qt's own formatting. The machine's
# load comes first: the figures mean little on a busy machine.
#   bench/run-printing.sh
# Targets: each print data under 300 ms on SQLite; the invoice's and the receipt's whole process
# within 2x the plain program that writes the same faces and pictures (Qt's own cost for each
# face and picture on both sides); an amount formatted within 6x Qt's own.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LUPARIO_BUILD_DIR:-$root/build}
"$root/scripts/build" --target bench_impresion --target bench_pdf_plano >/dev/null
echo "load: $(uptime)"
"$build/bin/bench_impresion" "$root/db/schema.sql" "$build/bench/impresion" --repeat "${BENCH_REPEAT:-5}"
