#!/usr/bin/env bash
# Download engines against nginx on loopback, each measure next to its peer
# from the same run:
#  - one 1 GiB file, `patentdl download` in mode 1 and in mode 2 against
#    `curl -o`: throughput ratio (aim: at least 0.9);
#  - six 256 MiB files, mode 2 with six threads: peak resident memory of
#    patentdl (aim: under 150 MB, and no more than for six 16 MiB files plus a
#    few MB);
#  - the longest gap between two turns of the event loop during those six
#    downloads (aim: under 50 ms);
#  - 60 small files, six threads, interval 0 (aim: within 11 s).
#
# usage: bench/download_engines.sh [BIN_DIR]   (default: build/bin)
# Installs nginx with apt-get when it is missing.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
bin="${1:-$here/../build/bin}"
bin="$(cd "$bin" && pwd)"
[[ -x "$bin/patentdl" && -x "$bin/bench_download_engines" ]] || {
    echo "patentdl and bench_download_engines not found in $bin (build first)" >&2
    exit 2
}

nginx_bin="$(command -v nginx || true)"
[[ -z "$nginx_bin" && -x /usr/sbin/nginx ]] && nginx_bin=/usr/sbin/nginx
if [[ -z "$nginx_bin" ]]; then
    echo "installing nginx ..." >&2
    sudo_cmd=()
    [[ "$(id -u)" -ne 0 ]] && sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get install -y --no-install-recommends nginx-light >/dev/null \
        || "${sudo_cmd[@]}" apt-get install -y --no-install-recommends nginx >/dev/null
    nginx_bin=/usr/sbin/nginx
fi
for tool in curl /usr/bin/time python3; do
    command -v "$tool" >/dev/null || { echo "$tool is needed" >&2; exit 2; }
done

source "$here/local-nginx.sh"
make_bench_work

mkdir -p "$work/www/small" "$work/nginx"
echo "preparing files in $work ..." >&2
head -c $((1024 * 1024 * 1024)) /dev/urandom >"$work/www/big.bin"
for i in 1 2 3 4 5 6; do
    head -c $((256 * 1024 * 1024)) /dev/urandom >"$work/www/m$i.bin"
    head -c $((16 * 1024 * 1024)) /dev/urandom >"$work/www/s$i.bin"
done
for i in $(seq 1 60); do head -c 10240 /dev/urandom >"$work/www/small/f$i.bin"; done
echo x >"$work/www/tiny.bin"
chmod -R a+rX "$work/www"

start_local_nginx "$work" || exit 1

now() { date +%s.%N; }
calc() { python3 -c "print($1)"; }
out="$work/out"

# Seconds a command takes, best of two runs, after emptying the target folder.
timed() {
    local best="" start end took
    for _ in 1 2; do
        rm -rf "$out" && mkdir -p "$out"
        start="$(now)"
        (cd "$out" && "$@" >/dev/null 2>&1)
        end="$(now)"
        took="$(calc "$end - $start")"
        if [[ -z "$best" ]] || (($(calc "int($took < $best)"))); then best="$took"; fi
    done
    echo "$best"
}

gib=$((1024 * 1024 * 1024))
echo
echo "== one 1 GiB file =="
# The dispatcher starts a download at its first one-second tick and the
# process needs a moment to start and end: that fixed part is measured with a
# one-byte file and taken off, so the ratio compares transfer speed.
curl_big="$(timed curl -s -o big.bin "$base/big.bin")"
curl_tiny="$(timed curl -s -o tiny.bin "$base/tiny.bin")"
curl_rate="$(calc "$gib / max($curl_big - $curl_tiny, 1e-3)")"
printf 'curl -o:            %6.2f s  %7.0f MB/s\n' "$curl_big" "$(calc "$curl_rate / 1e6")"
for mode in 1 2; do
    big="$(timed "$bin/patentdl" download --mode "$mode" --max-size 2000 "$base/big.bin")"
    tiny="$(timed "$bin/patentdl" download --mode "$mode" "$base/tiny.bin")"
    rate="$(calc "$gib / max($big - $tiny, 1e-3)")"
    printf 'patentdl mode %s:    %6.2f s  %7.0f MB/s  (fixed part %.2f s)  ratio to curl: %.2f\n' \
        "$mode" "$big" "$(calc "$rate / 1e6")" "$tiny" "$(calc "$rate / $curl_rate")"
done

echo
echo "== six files at once, mode 2, six threads =="
peak_kib() {
    rm -rf "$out" && mkdir -p "$out"
    (cd "$out" && /usr/bin/time -f '%M' -o "$work/rss" "$bin/patentdl" download --threads 6 --max-size 2000 "$@" \
        >/dev/null 2>&1)
    cat "$work/rss"
}
big_urls=()
small_urls=()
for i in 1 2 3 4 5 6; do
    big_urls+=("$base/m$i.bin")
    small_urls+=("$base/s$i.bin")
done
rss_big="$(peak_kib "${big_urls[@]}")"
rss_small="$(peak_kib "${small_urls[@]}")"
printf 'peak resident, six x 256 MiB: %6.1f MB\n' "$(calc "$rss_big / 1024")"
printf 'peak resident, six x 16 MiB:  %6.1f MB\n' "$(calc "$rss_small / 1024")"
printf 'difference:                   %6.1f MB  (ratio %.2f)\n' "$(calc "($rss_big - $rss_small) / 1024")" \
    "$(calc "$rss_big / $rss_small")"

rm -rf "$out" && mkdir -p "$out"
"$bin/bench_download_engines" --mode 2 --threads 6 "$out" "${big_urls[@]}" | sed 's/^/event loop: /'

echo
echo "== 60 small files, six threads, interval 0 =="
small=()
for i in $(seq 1 60); do small+=("$base/small/f$i.bin"); done
took="$(timed "$bin/patentdl" download --threads 6 --interval 0 "${small[@]}")"
printf 'patentdl: %.2f s for 60 files (aim: within 11 s; the one-second tick alone gives 10)\n' "$took"
