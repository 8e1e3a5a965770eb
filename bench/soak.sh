#!/usr/bin/env bash
# The soak benchmark: a day of downloading in about half an hour per mode,
# against a fault-injecting service on loopback (see bench/soak.py).
#
# usage: bench/soak.sh [BIN_DIR] [soak.py options: --rows N --seed S --modes 2,1 --keep]
# BIN_DIR defaults to build/bin (it needs patentdl's bench_soak_window).
# Installs python3 and openssl with apt-get when missing.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bin="$here/../build/bin"
if [[ $# -gt 0 && "$1" != --* ]]; then bin="$1"; shift; fi
[[ -x "$bin/bench_soak_window" ]] || { echo "bench_soak_window not found in $bin (build first)" >&2; exit 2; }
need=()
command -v python3 >/dev/null || need+=(python3)
command -v openssl >/dev/null || need+=(openssl)
source "$here/install-missing.sh"
install_missing "${need[@]}"
exec python3 "$here/soak.py" --bin "$bin" "$@"
