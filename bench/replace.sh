#!/bin/bash
# Benchmark (not a test) of the editor's replace-all: a 4-byte pattern with 100,000 hits in a
# 64 MiB document, replaced forward and backward by the engine (each replacement its own undo
# step), timed against perl -0777 -pe 's/.../.../g' on the same bytes (in memory, no undo).
# Prints the medians and the ratios.
#   BUILD_DIR=/path/to/build bench/replace.sh [runs]
# The data lives in a temporary folder and is deleted at the end.
set -u
cd "$(dirname "$0")/.."
ROOT=$(pwd)
RUNS=${1:-5}
PATTERN='Zq7#'
REPLACEMENT='AbCdE'
HITS=100000
. "$ROOT/scripts/bench-env.sh"
bench_start bench_replace

# Lower-case letters only, so the pattern occurs exactly where it is written: every 671
# bytes from offset 300.
echo "generating 64 MiB with $HITS hits of '$PATTERN' in $DATA"
head -c 64M /dev/urandom | tr '\000-\377' 'a-za-za-za-za-za-za-za-za-za-za-z' >"$DATA/base.bin"
perl -0777 -pe "for my \$i (0 .. $HITS - 1) { substr(\$_, 300 + \$i * 671, 4) = '$PATTERN' }" \
    "$DATA/base.bin" >"$DATA/replace.bin"
rm -f "$DATA/base.bin"
echo "hits in the file: $(LC_ALL=C grep -o -F -a -- "$PATTERN" "$DATA/replace.bin" | wc -l)"

FILE_WIN=$("$WINE" winepath -w "$DATA/replace.bin" 2>/dev/null | tr -d '\r')
cat "$DATA/replace.bin" >/dev/null  # into the page cache
PERL=$(bench_median perl -0777 -pe "s/\\Q$PATTERN\\E/$REPLACEMENT/g" "$DATA/replace.bin")
FORWARD=$(bench_engine forward "$FILE_WIN" "$PATTERN" "$REPLACEMENT")
BACKWARD=$(bench_engine backward "$FILE_WIN" "$PATTERN" "$REPLACEMENT")

echo "runs: $RUNS (medians, seconds; engine under Wine ($SUITE_WINE_ARCH), perl native)"
printf 'replace-all forward   %s s   perl %s s   ratio %s\n' "$FORWARD" "$PERL" "$(bench_ratio "$FORWARD" "$PERL")"
printf 'replace-all backward  %s s   perl %s s   ratio %s\n' "$BACKWARD" "$PERL" "$(bench_ratio "$BACKWARD" "$PERL")"
