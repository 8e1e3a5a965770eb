#!/usr/bin/env bash
# Lists the C++ files under src, tests, bench and fuzz that clang-format-14
# would change (.clang-format) and exits 1 when there is any;
# scripts/format.sh applies it. Installs clang-format-14 when missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/packages.sh"
install_packages clang-format-14
cd "$root"
changed=()
while IFS= read -r -d '' file; do
  clang-format-14 --style=file "$file" | cmp -s - "$file" || changed+=("$file")
done < <(git ls-files -z --cached --others --exclude-standard -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' \
  'bench/*.cpp' 'bench/*.h' 'fuzz/*.cpp' 'fuzz/*.h')
if [ ${#changed[@]} -gt 0 ]; then
  echo "clang-format-14 would change these files (scripts/format.sh applies it):" >&2
  printf '%s\n' "${changed[@]}"
  exit 1
fi
