#!/bin/bash
# Benchmark (not a test) of the dump image: 100 MiB written as a text dump in the ASCII,
# SHIFT_JIS and UTF8 encodings (the text column decoded in the same encoding), timed against
# xxd on the same file, each writing its output file into the same folder. Two kinds of
# data: random bytes (the hardest case for the decoders: most multi-byte sequences are
# malformed) and Japanese text (UTF-8 text for ASCII and UTF8, Shift_JIS text for SHIFT_JIS).
# Prints the medians and the ratios.
#   BUILD_DIR=/path/to/build bench/dumpimage.sh [runs]
# The data lives in a temporary folder and is deleted at the end.
set -u
cd "$(dirname "$0")/.."
ROOT=$(pwd)
RUNS=${1:-5}
. "$ROOT/scripts/bench-env.sh"
bench_start bench_dumpimage

echo "generating 100 MiB of random bytes and 100 MiB of text in two encodings in $DATA"
head -c 100M /dev/urandom >"$DATA/random.bin"
perl -Mutf8 -CO -e 'my @w = ("日本語", "の", "テキスト", "表示", "data", "0x1F", "ファイル", "検索", " ", "、", "。\n");
    srand(7); my $s = ""; $s .= $w[int rand @w] while length($s) < 200000; print $s x 800' >"$DATA/text.txt"
head -c 100M "$DATA/text.txt" >"$DATA/utf8.txt"
iconv -f UTF-8 -t SHIFT_JIS "$DATA/text.txt" | head -c 100M >"$DATA/sjis.txt"
rm -f "$DATA/text.txt"
echo "  text sizes: $(stat -c %s "$DATA/utf8.txt") bytes UTF-8, $(stat -c %s "$DATA/sjis.txt") bytes Shift_JIS" >&2
cat "$DATA"/*.bin "$DATA"/*.txt >/dev/null  # into the page cache

win_path() { "$WINE" winepath -w "$1" 2>/dev/null | tr -d '\r'; }
OUTPUT_WIN=$(win_path "$DATA")\\image.dmp

echo "runs: $RUNS (medians, seconds for 100 MiB; dump image under Wine ($SUITE_WINE_ARCH), xxd native)"
for data in random text; do
    for encoding in ASCII SHIFT_JIS UTF8; do
        input="$DATA/random.bin"
        [ "$data" = text ] && input="$DATA/utf8.txt"
        [ "$data" = text ] && [ "$encoding" = SHIFT_JIS ] && input="$DATA/sjis.txt"
        XXD=$(bench_median sh -c "xxd '$input' >'$DATA/xxd.txt'")
        T=$(bench_engine "$(win_path "$input")" "$OUTPUT_WIN" "$encoding")
        printf '%-6s dump image %-10s %6s s   xxd %6s s   ratio %s\n' "$data" "$encoding" "$T" "$XXD" \
            "$(bench_ratio "$T" "$XXD")"
    done
done
