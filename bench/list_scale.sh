#!/usr/bin/env bash
# The download list as it grows: the command line on 10,000, 100,000 and
# 1,000,000 rows, twice, and the window on a kept list of a million rows.
#  - rows that fail at once (a closed local port), mode 2, six threads;
#  - rows served by a local nginx (one small file under as many addresses,
#    saved under 1,000 names with --policy overwrite so the disk is not the
#    subject), mode 2, six threads.
#  For each: seconds per 1,000 rows and its ratio to the smallest list (aim:
#  within 2 x), and the peak memory per row beside the row's own text (aim:
#  at most 1 KB above it).
#  - --load-cookies with 10,000, 100,000 and 1,000,000 lines: seconds, and the
#    ratio per line of a million lines to 100,000 (aim: linear; 100,000 lines
#    < 2 s).
#  - the window (bench_list_window): a million-row kept list restored and
#    first painted, and the longest event-loop stall while its last 1,000
#    rows download from nginx (aim below 100 ms).
#
# usage: bench/list_scale.sh [--sizes "10000 100000 1000000"] [BIN_DIR]   (default: build/bin)
# Installs nginx-light, curl and openssl with apt-get when missing.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
sizes="10000 100000 1000000"
if [[ "${1:-}" == "--sizes" ]]; then sizes=$2; shift 2; fi
bin="${1:-$here/../build/bin}"
bin="$(cd "$bin" && pwd)"
[[ -x "$bin/patentdl" && -x "$bin/bench_list_window" ]] || { echo "patentdl or bench_list_window not found in $bin (build first)" >&2; exit 2; }

need=()
command -v nginx >/dev/null || [[ -x /usr/sbin/nginx ]] || need+=(nginx-light)
command -v curl >/dev/null || need+=(curl)
command -v openssl >/dev/null || need+=(openssl)
[[ -x /usr/bin/time ]] || need+=(time)
source "$here/install-missing.sh"
install_missing "${need[@]}"

source "$here/local-nginx.sh"
make_bench_work
mkdir -p "$work/www" "$work/out" "$work/home"
head -c 2048 /dev/urandom >"$work/www/f.pdf"
chmod -R a+rX "$work/www"
start_local_nginx "$work" || exit 1
closed_port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
# The program's settings and kept lists stay in the work folder.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data" \
       XDG_CACHE_HOME="$work/home/cache" QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1

# run_list KIND N -> "SECONDS PEAK_KB TEXT_BYTES"
run_list() {
    local kind=$1 n=$2 list="$work/list.txt"
    python3 - "$kind" "$n" "$base" "$closed_port" "$list" <<'PY'
import sys
kind, n, base, port, path = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4], sys.argv[5]
with open(path, "w") as out:
    for i in range(n):
        if kind == "closed":
            out.write(f"http://127.0.0.1:{port}/row{i}.pdf\trow{i}\n")
        else:
            out.write(f"{base}/f.pdf?n={i}\tf{i % 1000}\tpdf\n")
PY
    rm -rf "$work/out" && mkdir -p "$work/out"
    /usr/bin/time -o "$work/time.txt" -f "%e %M" "$bin/patentdl" download --mode 2 --threads 6 --interval 0 \
        --policy overwrite --folder "$work/out" --list "$list" >/dev/null 2>&1 || true
    echo "$(tail -1 "$work/time.txt") $(stat -c %s "$list")"
}

for kind in closed nginx; do
    first=""
    for n in $sizes; do
        read -r secs peak text < <(run_list "$kind" "$n")
        python3 - "$kind" "$n" "$secs" "$peak" "$text" "${first:-$secs/$n}" <<'PY'
import sys
kind, n, secs, peak, text, first = sys.argv[1], int(sys.argv[2]), float(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5]), sys.argv[6]
a, b = first.split("/")
per_first = float(a) / int(b)
per = secs / n
label = "fail at once" if kind == "closed" else "nginx, 2 KB"
print(f"{label:12} {n:>9,} rows: {secs:8.1f} s, {per * 1000 * 1000:7.1f} ms per 1,000 rows, "
      f"ratio to the smallest {per / per_first:4.2f} (aim <= 2); peak {peak / 1024:7.1f} MB, "
      f"{peak * 1024 / n:6.0f} B per row beside {text / n:4.0f} B of its text (aim: <= text + 1024)")
PY
        [[ -z "$first" ]] && first="$secs/$n"
    done
done

# --load-cookies: one row to a closed port, the file's lines taken into the jar.
cookie_seconds() { # LINES -> seconds
    python3 - "$1" "$work/cookies.txt" <<'PY'
import sys
n, path = int(sys.argv[1]), sys.argv[2]
with open(path, "w") as out:
    for i in range(n):
        out.write(f"127.0.0.1\tFALSE\t/\tFALSE\t0\tc{i}\tv{i}\n")
PY
    local start end
    start=$(date +%s.%N)
    "$bin/patentdl" download --load-cookies "$work/cookies.txt" --folder "$work/out" \
        "http://127.0.0.1:$closed_port/x.pdf" >/dev/null 2>&1 || true
    end=$(date +%s.%N)
    python3 -c "print($end - $start)"
}
empty=$(cookie_seconds 0)
base_per=""
for n in 10000 100000 1000000; do
    secs=$(cookie_seconds "$n")
    python3 - "$n" "$secs" "$empty" "${base_per:-0}" <<'PY'
import sys
n, secs, empty, base = int(sys.argv[1]), float(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4])
load = max(secs - empty, 0.0)
aim = " (aim < 2 s)" if n == 100000 else ""
# 10,000 lines load within the noise of a start: the ratio is taken per line
# against 100,000 lines.
ratio = f", ratio per line to 100,000 lines {load / n / base:4.2f} (aim: about 1)" if base > 0 else ""
print(f"--load-cookies {n:>9,} lines: {load:6.2f} s beside a start without cookies{aim}{ratio}")
PY
    [[ "$n" == 100000 ]] && base_per=$(python3 -c "print(max($secs - $empty, 1e-6) / $n)")
done

"$bin/bench_list_window" --rows 1000000 --waiting 1000 --base "$base" 2>/dev/null
