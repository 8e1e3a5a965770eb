#!/usr/bin/env bash
# The download list against its peers on nginx on loopback, in one run, over
# HTTPS (a throwaway authority made for the run, given to every client) where
# users download, with plain http printed beside for reference:
#  - 600 files of 100 KB, interval 0, whole runs timed, nothing subtracted:
#    `patentdl download --mode 2 --threads 6` against `aria2c -j 6 -i LIST`
#    (aim over HTTPS: ratio <= 1.5) and `--mode 1` against `wget -i LIST`
#    (aim over HTTPS: ratio <= 2.5);
#  - one 512 MiB file over HTTPS: transfer rate in mode 1 and mode 2 against
#    `curl`, best of three, the rate taken between 10 % and 90 % of the bytes
#    written as the process's own write counter (/proc/PID/io, wchar) shows
#    them, since part files may have no name yet (aim: ratio >= 0.9).
#
# usage: bench/download_list.sh [BIN_DIR]   (default: build/bin)
# Installs nginx-light, aria2, wget, curl and openssl with apt-get when missing.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
bin="${1:-$here/../build/bin}"
bin="$(cd "$bin" && pwd)"
[[ -x "$bin/patentdl" ]] || { echo "patentdl not found in $bin (build first)" >&2; exit 2; }

need=()
command -v nginx >/dev/null || [[ -x /usr/sbin/nginx ]] || need+=(nginx-light)
command -v aria2c >/dev/null || need+=(aria2)
command -v wget >/dev/null || need+=(wget)
command -v curl >/dev/null || need+=(curl)
command -v openssl >/dev/null || need+=(openssl)
source "$here/install-missing.sh"
install_missing "${need[@]}"
command -v python3 >/dev/null || { echo "python3 is needed" >&2; exit 2; }

source "$here/local-nginx.sh"
make_bench_work

mkdir -p "$work/www/small" "$work/nginx" "$work/out"
echo "preparing files in $work ..." >&2
for i in $(seq 1 600); do head -c 102400 /dev/urandom >"$work/www/small/f$i.pdf"; done
head -c $((512 * 1024 * 1024)) /dev/urandom >"$work/www/big.bin"
chmod -R a+rX "$work/www"

start_local_nginx "$work" || exit 1

seconds() { # command... -> wall seconds
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1 || true
    end=$(date +%s.%N)
    python3 -c "print($end - $start)"
}
# Each run starts without the previous run's file still being written out.
fresh() { rm -rf "$work/out" && mkdir -p "$work/out" && sync; }

small_lists() { # BASE LABEL AIMS -> one line per engine
    local list="$work/list.txt" t_aria t_mode2 t_wget t_mode1
    for i in $(seq 1 600); do echo "$1/small/f$i.pdf"; done >"$list"
    fresh; t_aria=$(cd "$work/out" && seconds aria2c -q --ca-certificate="$ca" -j 6 -i "$list" -d "$work/out")
    fresh; t_mode2=$(seconds "$bin/patentdl" download --ca-certificate "$ca" --mode 2 --threads 6 --interval 0 --folder "$work/out" --list "$list")
    fresh; t_wget=$(cd "$work/out" && seconds wget -q --ca-certificate="$ca" -i "$list" -P "$work/out")
    fresh; t_mode1=$(seconds "$bin/patentdl" download --ca-certificate "$ca" --mode 1 --interval 0 --folder "$work/out" --list "$list")
    python3 - "$t_aria" "$t_mode2" "$t_wget" "$t_mode1" "$2" "$3" <<'PY'
import sys
aria, mode2, wget, mode1 = map(float, sys.argv[1:5])
label, aims = sys.argv[5], sys.argv[6] == "aims"
aim2 = " (aim <= 1.5)" if aims else " (for reference)"
aim1 = " (aim <= 2.5)" if aims else " (for reference)"
print(f"{label} 600 x 100 KB, mode 2, 6 threads: {mode2:6.2f} s, aria2c -j 6: {aria:5.2f} s, ratio {mode2 / aria:5.2f}{aim2}")
print(f"{label} 600 x 100 KB, mode 1:            {mode1:6.2f} s, wget -i:     {wget:5.2f} s, ratio {mode1 / wget:5.2f}{aim1}")
PY
}
small_lists "$tls_base" "HTTPS" aims
small_lists "$base" "http " reference

rate() { # command... -> MB/s between 10 % and 90 % of 512 MiB written
    python3 - "$@" <<'PY'
import subprocess, sys, time
size = 512 * 1024 * 1024
p = subprocess.Popen(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
t10 = t90 = None
while p.poll() is None:
    written = 0
    try:
        with open(f"/proc/{p.pid}/io") as io:
            for line in io:
                if line.startswith("wchar:"):
                    written = int(line.split()[1])
    except OSError:
        pass
    now = time.perf_counter()
    if t10 is None and written >= size * 0.1:
        t10 = now
    if t90 is None and written >= size * 0.9:
        t90 = now
    time.sleep(0.001)
print(f"{size * 0.8 / (t90 - t10) / 1e6:.0f}" if t10 and t90 else "0")
PY
}
best_curl=0; best_m1=0; best_m2=0
for run in 1 2 3; do
    fresh; r=$(rate curl -s --cacert "$ca" -o "$work/out/big.bin" "$tls_base/big.bin"); ((r > best_curl)) && best_curl=$r
    fresh; r=$(rate "$bin/patentdl" download --ca-certificate "$ca" --mode 1 --max-size 1000 --folder "$work/out" "$tls_base/big.bin"); ((r > best_m1)) && best_m1=$r
    fresh; r=$(rate "$bin/patentdl" download --ca-certificate "$ca" --mode 2 --max-size 1000 --folder "$work/out" "$tls_base/big.bin"); ((r > best_m2)) && best_m2=$r
done
python3 - "$best_curl" "$best_m1" "$best_m2" <<'PY'
import sys
curl, m1, m2 = map(float, sys.argv[1:])
print(f"HTTPS 512 MiB, best of three: curl {curl:.0f} MB/s, mode 1 {m1:.0f} MB/s (ratio {m1 / curl:.2f}), "
      f"mode 2 {m2:.0f} MB/s (ratio {m2 / curl:.2f}) (aim >= 0.9)")
PY
