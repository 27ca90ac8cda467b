#!/usr/bin/env bash
# Mail to a local aiosmtpd sink (installed by scripts/setup): 100 messages with a
# 1 MB PDF attachment each over one reused connection through the send window's
# mail server object, beside the same 100 sent by the curl program in the same run.
#   bench/run-mail.sh [--mensajes N] [--mb M] [--repeat N]
# Target: at least 50% of curl's rate.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LUPARIO_BUILD_DIR:-$root/build}
"$root/scripts/build" --target bench_correo >/dev/null
exec "$build/bin/bench_correo" "$@"
