#!/usr/bin/env bash
# The searchable text layer against the best-known command-line OCR tool for
# PDFs: scanned pages of known words (bench_ocrpages, A4 at 300 dpi) joined
# into one patent's PDF, then "patentdl ocr" and "ocrmypdf --output-type pdf
# --optimize 0" (which leaves the pictures as they are) on the same file with
# the same languages, once with eng and once with eng+deu+fra. Prints wall
# time (ratio ours/theirs, aim at most 0.8), the share of the known words
# pdftotext finds (aim at least theirs and 98 %), the growth over the joined
# file (aim at most theirs) and peak memory.
#
# usage: bench/ocr.sh [PAGES] [BIN_DIR]   (10 pages, build/bin)
# Installs ocrmypdf and GNU time with apt-get when missing.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
pages="${1:-10}"
bin="${2:-$here/../build/bin}"
need=()
command -v ocrmypdf >/dev/null || need+=(ocrmypdf)
[[ -x /usr/bin/time ]] || need+=(time)
command -v pdftotext >/dev/null || need+=(poppler-utils)
source "$here/install-missing.sh"
install_missing "${need[@]}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/pages"
QT_QPA_PLATFORM=offscreen "$bin/bench_ocrpages" "$work/pages" "$pages" 2>/dev/null
"$bin/patentdl" merge-pages "$work/pages" >/dev/null
joined="$work/pages/Bench-EP1000001A1.pdf"

# seconds and peak KiB of a command: "S KIB"
measure() {
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>"$work/err" || { cat "$work/err" >&2; return 1; }
    cat "$work/time"
}
# Share of the known words, in order per page, that pdftotext finds.
share() {
    python3 - "$work/pages/words.txt" "$1" <<'PY'
import collections, subprocess, sys
known = [line.split() for line in open(sys.argv[1])]
found = 0
total = 0
for number, words in enumerate(known, 1):
    text = subprocess.run(["pdftotext", "-f", str(number), "-l", str(number), sys.argv[2], "-"],
                          capture_output=True, text=True).stdout.split()
    have = collections.Counter(text)
    for word in words:
        total += 1
        if have[word] > 0:
            have[word] -= 1
            found += 1
print(f"{100.0 * found / total:.1f}")
PY
}
size() { stat -c %s "$1"; }

printf '%d scanned pages, %s cores; joined file %d KB\n' "$pages" "$(nproc)" $(( $(size "$joined") / 1024 ))
printf '%-12s %-10s %9s %9s %9s %10s\n' languages program seconds words growth "peak MiB"
for languages in eng eng+deu+fra; do
    read -r ours_s ours_kb < <(measure "$bin/patentdl" ocr --languages "$languages" "$joined" "$work/ours.pdf")
    read -r theirs_s theirs_kb < <(measure ocrmypdf --output-type pdf --optimize 0 -l "$languages" --jobs "$(nproc)" "$joined" "$work/theirs.pdf")
    base=$(size "$joined")
    for who in ours theirs; do
        s="${who}_s"; kb="${who}_kb"
        growth=$(python3 -c "print(f'{100.0 * ($(size "$work/$who.pdf") - $base) / $base:+.1f} %')")
        printf '%-12s %-10s %9s %8s%% %9s %10d\n' "$languages" "$([[ $who == ours ]] && echo patentdl || echo ocrmypdf)" \
            "${!s}" "$(share "$work/$who.pdf")" "$growth" $(( ${!kb} / 1024 ))
    done
    python3 -c "print(f'{\"\":12} time ratio patentdl/ocrmypdf: {$ours_s / $theirs_s:.2f} (aim at most 0.8)')"
done
