#!/usr/bin/env bash
# [F9] in the differences window over every date, until the whole page is laid out,
# with the working indication (busy cursor and its line) and without it, at about
# 10,000 and 30,000 differences (demo scales 10 and 30).
#   bench/run-indicacion.sh [SCALE ...]     (default: 10 30)
# BENCH_REPEAT=N rounds per side (default 8), alternating which side goes first: an even
# number, so that each side follows the other as often (a page loaded again right after
# the same page loads faster).
# Target: the indication costs at most 5% of the time without it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LUPARIO_BUILD_DIR:-$root/build}
scales=("$@")
[ ${#scales[@]} -gt 0 ] || scales=(10 30)
"$root/scripts/build" --target bench_espera --target lupario-demogen >/dev/null
work="$build/bench"
mkdir -p "$work"
schema_id=$(sha1sum "$root/db/schema.sql" | cut -c1-12)
for scale in "${scales[@]}"; do
  db="$work/demo-$scale-$schema_id.db"
  [ -f "$db" ] || "$build/bin/lupario-demogen" --schema "$root/db/schema.sql" --out "$db" --scale "$scale" >/dev/null
  # A copy of its own: the program writes its access log into the file.
  copy="$work/indicacion-$scale.db"
  cp "$db" "$copy"
  rm -f "$copy-wal" "$copy-shm"
  printf 'scale %-3s ' "$scale"
  "$build/bin/bench_espera" "$copy" --indicacion --repeat "${BENCH_REPEAT:-8}" 2>/dev/null
done
