#!/bin/bash
# Benchmark (not a test) of the dump view's drawing: a 1280 x 1024 window over a 1 GiB
# document of random bytes, page-down steps, single-row scrolls and wheel scrolls painted
# to the screen with each back end, the chip atlas on and off, and the redraw of a typed
# byte (overwrite and insert), the view made as the editor makes it and bare; in the same
# run bare GDI ExtTextOutW of the same rows, the floor any dump view pays.
# Prints per-frame medians and 99th percentiles in ms, and the ratios to the floor.
#   BUILD_DIR=/path/to/build bench/dumpview.sh [steps]
# The document lives in a temporary folder that is removed at the end.
set -u
cd "$(dirname "$0")/.."
ROOT=$(pwd)
STEPS=${1:-1000}

. "$ROOT/scripts/bench-env.sh"
bench_start bench_dumpview

echo "generating a 1 GiB document in $DATA"
head -c 1G /dev/urandom >"$DATA/document.bin"
echo "Goals, as ratios to the ExtTextOut floor, GDI+ with chips: typed byte <= 2x, row scroll <= 4x, page down <= 6x;"
echo "GDI+ drawing the hexadecimal digits as text: page down <= 8x."
"$WINE" "$BENCH_EXE" "Z:$(echo "$DATA" | tr / '\\')\\document.bin" "$STEPS" | sed -u 's/\r$//'
