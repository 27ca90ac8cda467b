#!/usr/bin/env bash
# FTP transfers against a local pyftpdlib server (installed by scripts/setup):
# a 100 MB file up and down through the FTP session class and through the curl
# program in the same run, and one unattended run of 1,000 small files.
#   bench/run-ftp.sh [--mb N] [--files N] [--repeat N]
# Targets: each direction at least 50% of curl's speed; the progress events
# (one per 255 bytes, with a handler that moves a bar) cost at most 10%.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LUPARIO_BUILD_DIR:-$root/build}
"$root/scripts/build" --target bench_ftp >/dev/null
exec "$build/bin/bench_ftp" "$@"
