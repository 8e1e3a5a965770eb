#!/usr/bin/env bash
# Fuzzes every reader of outside input (fuzz/<name>.cpp) with libFuzzer under
# AddressSanitizer and UndefinedBehaviorSanitizer, one target after another,
# for SECONDS each (default 600). New inputs are kept in fuzz/corpus/<name>/,
# crashers, leaks, slow inputs and out-of-memory inputs in
# fuzz/crashes/<name>/ (mend them, then move each into the corpus: ./test
# replays the corpus). Prints per target: executions, executions per second,
# coverage (edges), new inputs and crashes.
#
# usage: bench/fuzz.sh [SECONDS] [TARGET...]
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
cmake --build "$build" -j "$(nproc)" >&2

targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
    for source in "$root"/fuzz/*.cpp; do
        name="$(basename "$source" .cpp)"
        [[ "$name" == replaymain ]] || targets+=("$name")
    done
fi
seeds="$(mktemp -d)"
trap 'rm -rf "$seeds"' EXIT
"$build/bin/fuzz_makeseeds" "$seeds"

export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for name in "${targets[@]}"; do
    corpus="$root/fuzz/corpus/$name"
    crashes="$root/fuzz/crashes/$name"
    mkdir -p "$corpus" "$crashes"
    [[ -d "$seeds/$name" ]] && cp -n "$seeds/$name"/* "$corpus"/ 2>/dev/null || true
    before=$(find "$corpus" -type f | wc -l)
    dict=()
    [[ -f "$root/fuzz/$name.dict" ]] && dict=(-dict="$root/fuzz/$name.dict")
    log="$(mktemp)"
    "$build/bin/fuzz_$name" "$corpus" "${dict[@]}" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 \
        -max_len=65536 -artifact_prefix="$crashes/" -print_final_stats=1 >"$log" 2>&1 || true
    after=$(find "$corpus" -type f | wc -l)
    found=$(find "$crashes" -type f | wc -l)
    python3 - "$name" "$log" "$((after - before))" "$found" <<'PY'
import re, sys
name, log, new, crashes = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4]
text = open(log, errors="replace").read()
runs = re.findall(r"stat::number_of_executed_units:\s*(\d+)", text)
speed = re.findall(r"stat::average_exec_per_sec:\s*(\d+)", text)
edges = re.findall(r"cov: (\d+)", text)
print(f"{name:16} {int(runs[-1]) if runs else 0:>11,} runs, {int(speed[-1]) if speed else 0:>7,}/s, "
      f"{int(edges[-1]) if edges else 0:>6} edges, {new:>4} new inputs, {crashes} crashes")
PY
    rm -f "$log"
done
