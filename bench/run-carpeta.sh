#!/usr/bin/env bash
# The start's check of the user's data folder against its target: a few milliseconds
# whatever the folder holds, with 2,000 and 20,000 pictures and thumbnails in IMAGENES.
#   bench/run-carpeta.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LUPARIO_BUILD_DIR:-$root/build}
"$root/scripts/build" --target bench_carpeta >/dev/null
for n in 2000 20000; do "$build/bin/bench_carpeta" "$n"; done
