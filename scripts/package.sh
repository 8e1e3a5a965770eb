#!/usr/bin/env bash
# Builds the Debian packages into build/: patentdl_<version>_<arch>.deb and
# its debug symbols patentdl-dbgsym_<version>_<arch>.ddeb, then checks both
# with lintian. Exits non-zero on any lintian error or warning; informational
# and pedantic tags are shown and allowed. Run after `source scripts/setup.sh`
# (which installs lintian and configures build/).
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD="$ROOT/build"

if [ ! -f "$BUILD/build.ninja" ]; then
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
# Only what the package holds: cpack itself builds nothing.
cmake --build "$BUILD" -j "$(nproc)" --target patentdl patentdl-merge patentdl-ocr patentdl_docs

cd "$BUILD"
rm -f patentdl_*.deb patentdl-dbgsym_*.ddeb
cpack -G DEB
deb=$(ls patentdl_*.deb)
ddeb=$(ls patentdl-dbgsym_*.ddeb)

# CPack writes the debug package's md5sums with the absolute paths of its
# staging folder and gives the package no copyright or changelog. Debian's
# own debug packages point usr/share/doc/<package>-dbgsym at the documents
# of the package they depend on, and name that package's source.
work=$(mktemp -d "$BUILD/package.XXXXXX")
trap 'rm -rf "$work"' EXIT
dpkg-deb --raw-extract "$ddeb" "$work/root"
(cd "$work/root" && find usr -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum > DEBIAN/md5sums)
mkdir -p "$work/root/usr/share/doc"
ln -s patentdl "$work/root/usr/share/doc/patentdl-dbgsym"
sed -i '/^Package:/a Source: patentdl' "$work/root/DEBIAN/control"
dpkg-deb --root-owner-group -Zxz --build "$work/root" "$ddeb"
rm -rf "$work/root"

ls -l "$deb" "$ddeb"
# Both at once, so lintian sees the debug package's documents in patentdl.
# Its temporary files go into the work folder: lintian leaves some behind.
mkdir "$work/tmp"
TMPDIR="$work/tmp" lintian --display-info --pedantic --fail-on error,warning "$deb" "$ddeb"
echo "lintian: no errors or warnings in $deb and $ddeb"
