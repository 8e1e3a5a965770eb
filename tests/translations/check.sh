#!/bin/sh
# The English translation is complete and current: lupdate over today's
# sources leaves translations/patentdl_en.ts as it is (so no text was added,
# changed or removed without it), and no message in it is unfinished,
# obsolete or vanished (so a new text cannot land untranslated).
# Usage: check.sh TS LUPDATE GENERATE_PROJECT_CMAKE PROJECT_CMAKE
set -eu
ts=$1
lupdate=$2
generate=$3
project=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# lupdate's project, pointed at a copy of the translation.
cmake -DIN_FILE="$project" -DOUT_FILE="$work/project.json" -P "$generate"
cp "$ts" "$work/copy.ts"
sed "s|\"$ts\"|\"$work/copy.ts\"|" "$work/project.json" >"$work/copy.json"
"$lupdate" -project "$work/copy.json" -locations none -silent
status=0
if ! cmp -s "$ts" "$work/copy.ts"; then
  echo "FAIL: lupdate changes $ts; run: cmake --build build --target update_translations, then translate" >&2
  diff -u "$ts" "$work/copy.ts" | head -60 >&2
  status=1
fi
if grep -n -B3 'type="unfinished"\|type="obsolete"\|type="vanished"' "$ts" >&2; then
  echo "FAIL: messages above are untranslated or no longer in the sources" >&2
  status=1
fi
exit $status
