#!/bin/sh
# Runs the AppStream and desktop-entry validators over the metadata the
# package installs and fails on anything they report beyond success: an
# error, a warning, an info or a hint. AppStream's pedantic notes (P:) are
# allowed; the component id is a reverse-DNS name with capitals by choice.
# Usage: validate.sh METAINFO.xml ENTRY.desktop
set -u
metainfo=$1
entry=$2
status=0

for tool in appstreamcli desktop-file-validate; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$tool is missing (scripts/setup.sh installs appstream and desktop-file-utils)" >&2
    exit 1
  fi
done

report=$(appstreamcli validate --no-net --strict --no-color "$metainfo" 2>&1)
code=$?
echo "$report"
if [ "$code" -ne 0 ] || printf '%s\n' "$report" | grep -Eq '^[EWI]: '; then
  echo "FAIL: appstreamcli validate $metainfo" >&2
  status=1
fi

# desktop-file-validate exits 0 on hints, so any output at all is a failure.
report=$(desktop-file-validate "$entry" 2>&1)
code=$?
if [ "$code" -ne 0 ] || [ -n "$report" ]; then
  echo "$report"
  echo "FAIL: desktop-file-validate $entry" >&2
  status=1
fi

exit "$status"
