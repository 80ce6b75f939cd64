#!/bin/bash
# Benchmark (not a test) of the editor's fill: 64 MiB of a sparse file opened directly, filled
# whole with a 3-byte pattern by the editing worker's fill (chunk by chunk, one undo group),
# timed against perl building the same 64 MiB of the pattern in memory. Prints the medians
# and the ratio.
#   BUILD_DIR=/path/to/build bench/fill.sh [runs]
# The data lives in a temporary folder and is deleted at the end.
set -u
cd "$(dirname "$0")/.."
ROOT=$(pwd)
RUNS=${1:-5}
. "$ROOT/scripts/bench-env.sh"
bench_start bench_fill

truncate -s 64M "$DATA/fill.bin"
FILE_WIN=$("$WINE" winepath -w "$DATA/fill.bin" 2>/dev/null | tr -d '\r')
PERL=$(bench_median perl -e '$s = "\xDE\xAD\xBE" x (64 * 1024 * 1024 / 3); print length($s)')
FILL=$(bench_engine "$FILE_WIN" DEADBE)

echo "runs: $RUNS (medians, seconds; fill under Wine ($SUITE_WINE_ARCH), perl native)"
printf 'fill 64 MiB   %s s   perl %s s   ratio %s\n' "$FILL" "$PERL" "$(bench_ratio "$FILL" "$PERL")"
