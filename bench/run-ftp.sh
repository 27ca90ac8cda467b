#!/usr/bin/env bash
# FTP transfers against a local pyftpdlib server (installed by scripts/setup):
# a 512 MB file up and down through the FTP session class and through the curl
# program, and unattended runs of 1,000 small files next to the session alone;
# login included on every side, the sides in turn, medians of 7.
#   bench/run-ftp.sh [--mb N] [--files N] [--repeat N]
# Targets: each direction at least 80% of curl's rate; the unattended run at
# least 80% of the session's rate.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LUPARIO_BUILD_DIR:-$root/build}
"$root/scripts/build" --target bench_ftp >/dev/null
exec "$build/bin/bench_ftp" "$@"
