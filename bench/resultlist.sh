#!/bin/bash
# Benchmark (not a test) of the grep tool's result list: a thousand and a million hits filled
# into the virtual list of the main dialog, and page-down steps drawn to the screen with each.
# Prints the fills and the per-page median and 99th percentile in ms; a page of a million
# rows should cost about what a page of a thousand does.
#   BUILD_DIR=/path/to/build bench/resultlist.sh [pages]
set -u
cd "$(dirname "$0")/.."
ROOT=$(pwd)
PAGES=${1:-200}

. "$ROOT/scripts/bench-env.sh"
bench_start bench_resultlist

printf '\xff\xfe' >"$DATA/Siltmorran.ini"
"$WINE" "$BENCH_EXE" "Z:$(echo "$DATA" | tr / '\\')\\Siltmorran.ini" "$PAGES" | sed -u 's/\r$//'
