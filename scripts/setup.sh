# Shared by ./run and ./test: installs the Debian packages the project needs
# when any is missing (apt-get, non-interactive; needs root or sudo), then
# configures and builds into build/.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$ROOT/scripts/packages.sh"
install_packages "${PROJECT_PACKAGES[@]}"

BUILD="$ROOT/build"
if [ ! -f "$BUILD/build.ninja" ]; then
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
fi
cmake --build "$BUILD" -j "$(nproc)" >&2
