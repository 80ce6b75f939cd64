#!/bin/bash
# Benchmark (not a test) of the editor's replace-all: a 4-byte pattern written every 256 bytes
# of a document of lower-case letters (256 MiB by default, 1,048,576 hits; 1024 MiB gives
# 4,194,304), replaced by 5 bytes, each replacement its own undo step. Against perl
# -0777 -pe 's/.../.../g' on the same bytes (in memory, no undo):
# - time: forward and backward replace-all, each run on the file opened afresh (medians);
# - memory: the same document replaced forward again and again, pattern by replacement and
#   back, every undo step kept: each run's time, the memory the process holds after it and
#   the bytes each replacement added; perl's peak resident memory with and without the
#   replacement (the difference is what its replacing costs).
#   BUILD_DIR=/path/to/build bench/replace.sh [runs] [MiB]
# The data lives in a temporary folder and is deleted at the end.
set -u
cd "$(dirname "$0")/.."
ROOT=$(pwd)
RUNS=${1:-5}
MIB=${2:-256}
PATTERN='Zq7#'
REPLACEMENT='AbCdE'
HITS=$((MIB * 4096))
. "$ROOT/scripts/bench-env.sh"
bench_start bench_replace

# Lower-case letters only, so the pattern occurs exactly where it is written: every 256 bytes
# from offset 100.
echo "generating $MIB MiB with $HITS hits of '$PATTERN' in $DATA"
head -c "${MIB}M" /dev/urandom | tr '\000-\377' 'a-za-za-za-za-za-za-za-za-za-za-z' >"$DATA/base.bin"
perl -0777 -pe "for my \$i (0 .. $HITS - 1) { substr(\$_, 100 + \$i * 256, 4) = '$PATTERN' }" \
    "$DATA/base.bin" >"$DATA/replace.bin"
rm -f "$DATA/base.bin"
echo "hits in the file: $(LC_ALL=C grep -o -F -a -- "$PATTERN" "$DATA/replace.bin" | wc -l)"

FILE_WIN=$("$WINE" winepath -w "$DATA/replace.bin" 2>/dev/null | tr -d '\r')
cat "$DATA/replace.bin" >/dev/null  # into the page cache

# perl_peak_kib <perl arguments...>: the peak resident memory of one perl run, in KiB.
perl_peak_kib() {
    /usr/bin/time -f '%M' perl "$@" "$DATA/replace.bin" 2>&1 >/dev/null | tail -1
}
PERL=$(bench_median perl -0777 -pe "s/\\Q$PATTERN\\E/$REPLACEMENT/g" "$DATA/replace.bin")
PERL_PEAK=$(perl_peak_kib -0777 -pe "s/\\Q$PATTERN\\E/$REPLACEMENT/g")
PERL_BASE=$(perl_peak_kib -0777 -pe '')
FORWARD=$(bench_engine forward "$FILE_WIN" "$PATTERN" "$REPLACEMENT")
BACKWARD=$(bench_engine backward "$FILE_WIN" "$PATTERN" "$REPLACEMENT")

echo "repeated replace-all in one document, every undo step kept:"
REPEAT=$("$WINE" "$BENCH_EXE" repeat "$FILE_WIN" "$PATTERN" "$REPLACEMENT" "$RUNS" 2>&1 | tr -d '\r')
echo "$REPEAT" | sed 's/^/  /'
ENGINE_BYTES=$(echo "$REPEAT" | sed -n 's/.*median_bytes_per_replacement=\([0-9.]*\).*/\1/p')
HISTORY_BYTES=$(echo "$REPEAT" | sed -n 's/.*median_history_bytes_per_step=\([0-9.]*\).*/\1/p')
PERL_BYTES=$(echo "scale=1; ($PERL_PEAK - $PERL_BASE) * 1024 / $HITS" | bc -l)

echo "runs: $RUNS (medians; engine under Wine ($SUITE_WINE_ARCH), perl native), $HITS replacements"
printf 'replace-all forward   %8s s   perl %8s s   ratio %s\n' "$FORWARD" "$PERL" "$(bench_ratio "$FORWARD" "$PERL")"
printf 'replace-all backward  %8s s   perl %8s s   ratio %s\n' "$BACKWARD" "$PERL" "$(bench_ratio "$BACKWARD" "$PERL")"
printf 'bytes per replacement %8s     perl %8s     (perl: peak %s MiB, %s MiB without the replacement)\n' \
    "$ENGINE_BYTES" "$PERL_BYTES" "$((PERL_PEAK / 1024))" "$((PERL_BASE / 1024))"
[ -n "$HISTORY_BYTES" ] && printf '  of which the undo history %s bytes a step (its own count)\n' "$HISTORY_BYTES"
exit 0
