#!/usr/bin/env bash
# Runs clang-tidy-14 (.clang-tidy) over the core libraries, the layers.txt
# rows without Widgets, as configured for clang in build-tidy/ (its
# compile_commands.json). Prints the findings and a count per check. Not
# part of CI. Installs clang-14 and clang-tidy-14 when missing.
# usage: [TIDY_JOBS=N] scripts/tidy.sh [run-clang-tidy options...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/packages.sh"
install_packages "${PROJECT_PACKAGES[@]}" clang-14 clang-tidy-14

build="$root/build-tidy"
if [ ! -f "$build/build.ninja" ]; then
  CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DBUILD_TESTING=OFF >&2
fi
folders=()
libraries=()
while read -r name folder _; do
  folders+=("$folder")
  libraries+=("patentdl_$name")
done < <(grep -E '^[a-z]' "$root/src/layers.txt" | grep -v Widgets)
# The sources include what moc makes of them, which comes with building them.
cmake --build "$build" -j "${TIDY_JOBS:-$(nproc)}" --target "${libraries[@]}" >&2

# A folder's library takes the files directly in it.
pattern="$root/src/($(IFS='|'; echo "${folders[*]}"))/[^/]+\\.cpp\$"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
run-clang-tidy-14 -clang-tidy-binary clang-tidy-14 -p "$build" -j "${TIDY_JOBS:-$(nproc)}" -quiet "$@" "$pattern" 2>/dev/null |
  sed 's/\x1b\[[0-9;]*m//g' >"$log" || true
cat "$log"
echo "findings per check:"
grep -oE '^/[^ ]+:[0-9]+:[0-9]+: warning: .* \[[a-z0-9.,-]+\]$' "$log" | sort -u | grep -oE '\[[a-z0-9.,-]+\]$' | sort | uniq -c | sort -rn
