#!/usr/bin/env bash
# Fuzzes every reader of outside input (fuzz/<name>.cpp) with libFuzzer under
# AddressSanitizer and UndefinedBehaviorSanitizer, one target after another,
# for SECONDS each (default 600). New inputs are kept in fuzz/corpus/<name>/,
# crashers, leaks, slow inputs and out-of-memory inputs in
# fuzz/crashes/<name>/ (mend them, then move each into the corpus: ./test
# replays the corpus). Prints per target: executions, executions per second,
# coverage (edges), new inputs and crashes.
#
# usage: [FUZZ_JOBS=N] bench/fuzz.sh [SECONDS] [TARGET...]
# Installs clang and libclang-rt-dev (the fuzzer and sanitizer runtimes) with
# apt-get when missing; builds into build-fuzz/.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
seconds="${1:-600}"
shift || true

need=()
command -v clang++ >/dev/null || need+=(clang)
compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null || need+=(libclang-rt-14-dev)
source "$here/install-missing.sh"
install_missing "${need[@]}"

build="$root/build-fuzz"
if [[ ! -f "$build/build.ninja" ]]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPATENTDL_FUZZ=ON >&2
fi
targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
    for source in "$root"/fuzz/*.cpp; do
        name="$(basename "$source" .cpp)"
        [[ "$name" == replaymain ]] || targets+=("$name")
    done
fi
# Only the fuzz programs and the layers they link.
cmake --build "$build" -j "$(nproc)" --target fuzz_makeseeds "${targets[@]/#/fuzz_}" >&2
seeds="$(mktemp -d)"
trap 'rm -rf "$seeds"' EXIT
"$build/bin/fuzz_makeseeds" "$seeds"

export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fuzz_one() {
    local name="$1"
    local corpus="$root/fuzz/corpus/$name"
    local crashes="$root/fuzz/crashes/$name"
    mkdir -p "$corpus" "$crashes"
    [[ -d "$seeds/$name" ]] && cp -n "$seeds/$name"/* "$corpus"/ 2>/dev/null || true
    local before found after log
    before=$(find "$corpus" -type f | wc -l)
    found=$(find "$crashes" -type f | wc -l)
    local dict=()
    [[ -f "$root/fuzz/$name.dict" ]] && dict=(-dict="$root/fuzz/$name.dict")
    log="$(mktemp)"
    "$build/bin/fuzz_$name" "$corpus" "${dict[@]}" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 \
        -max_len=65536 -artifact_prefix="$crashes/" -print_final_stats=1 >"$log" 2>&1 || true
    after=$(find "$corpus" -type f | wc -l)
    found=$(( $(find "$crashes" -type f | wc -l) - found ))
    python3 - "$name" "$log" "$((after - before))" "$found" <<'PY'
import re, sys
name, log, new, crashes = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4]
text = open(log, errors="replace").read()
runs = re.findall(r"stat::number_of_executed_units:\s*(\d+)", text)
speed = re.findall(r"stat::average_exec_per_sec:\s*(\d+)", text)
edges = re.findall(r"cov: (\d+)", text)
print(f"{name:16} {int(runs[-1]) if runs else 0:>11,} runs, {int(speed[-1]) if speed else 0:>7,}/s, "
      f"{int(edges[-1]) if edges else 0:>6} edges, {new:>4} new inputs, {crashes} crashes", flush=True)
PY
    # The fuzzer's own report of what it found, beside the input.
    if [[ "$found" -gt 0 ]]; then cp "$log" "$crashes/report-$(date +%Y%m%d-%H%M%S).txt"; fi
    rm -f "$log"
}

# FUZZ_JOBS targets at a time (default 1); each still gets SECONDS.
running=0
for name in "${targets[@]}"; do
    if [[ "$running" -ge "${FUZZ_JOBS:-1}" ]]; then
        wait -n || true
        running=$((running - 1))
    fi
    fuzz_one "$name" &
    running=$((running + 1))
done
wait
