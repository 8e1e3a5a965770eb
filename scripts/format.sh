#!/usr/bin/env bash
# Formats the C++ files under src, tests, bench and fuzz in place with
# clang-format-14 (.clang-format); scripts/check-format.sh lists those it
# would change. Installs clang-format-14 when missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/packages.sh"
install_packages clang-format-14
cd "$root"
git ls-files -z --cached --others --exclude-standard -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' \
  'bench/*.cpp' 'bench/*.h' 'fuzz/*.cpp' 'fuzz/*.h' | xargs -0 -r -n 50 clang-format-14 --style=file -i
