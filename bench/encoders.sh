#!/bin/bash
# Times the text encoders and, on the same bytes, iconv, and prints both side by side.
#   BUILD_DIR=/work/main/build-<you> bench/encoders.sh
# The encoders run as bench_encoders.exe under Wine (the environment of scripts/test); iconv
# runs natively. All figures are MB/s of bytes in the named encoding, medians of several runs:
# decoding reads them, encoding writes them (the "UTF7" encoder writes UTF-8, so its encoding
# is set beside iconv's UTF-8).
set -u
cd "$(dirname "$0")/.."
ROOT=$(pwd)

. "$ROOT/scripts/bench-env.sh"
bench_start bench_encoders
SAMPLES=$DATA

echo "== encoders under Wine ($SUITE_WINE_ARCH) =="
"$WINE" "$BENCH_EXE" "Z:$(echo "$SAMPLES" | tr / '\\')" || exit 1
[ -f "$SAMPLES/results.tsv" ] || { echo "no results from bench_encoders"; exit 1; }

# Median MB/s of `iconv -f $2 -t $3 $1`, counting $4 bytes; "error" when iconv refuses the input.
iconv_rate() {
    local input=$1 from=$2 to=$3 bytes=$4 run start end times=()
    iconv -f "$from" -t "$to" "$input" >/dev/null 2>&1 || { echo error; return; }
    for run in 1 2 3 4 5 6 7; do
        start=$(date +%s%N)
        iconv -f "$from" -t "$to" "$input" >/dev/null
        end=$(date +%s%N)
        times+=($((end - start)))
    done
    local median
    median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n 4p)
    awk -v b="$bytes" -v ns="$median" 'BEGIN { printf "%.1f", b / (ns / 1e9) / 1e6 }'
}

echo
echo "== side by side (MB/s) =="
printf '%-10s %-12s %9s %9s %9s | %9s %9s %9s\n' encoding iconv "screen" "1 MiB" "iconv" \
    "pieces" "whole" "iconv"
tail -n +2 "$SAMPLES/results.tsv" | while IFS=$'\t' read -r name screen bulk pieces whole; do
    case "$name" in
        ASCII) cs=ASCII; encode_cs=ASCII ;;
        EUC) cs=EUC-JP; encode_cs=EUC-JP ;;
        JIS) cs=ISO-2022-JP; encode_cs=ISO-2022-JP ;;
        SHIFT_JIS) cs=CP932; encode_cs=CP932 ;;
        UCS2|"UTF16(LE)") cs=UTF-16LE; encode_cs=UTF-16LE ;;
        "UTF16(BE)") cs=UTF-16BE; encode_cs=UTF-16BE ;;
        UCS4|"UTF32(LE)") cs=UTF-32LE; encode_cs=UTF-32LE ;;
        "UTF32(BE)") cs=UTF-32BE; encode_cs=UTF-32BE ;;
        UTF7) cs=UTF-7; encode_cs=UTF-8 ;;
        UTF8) cs=UTF-8; encode_cs=UTF-8 ;;
        *) continue ;;
    esac
    sample="$SAMPLES/$(echo "$name" | tr '()' '__').bin"
    text="$SAMPLES/text.utf16le"
    [ "$name" = ASCII ] && text="$SAMPLES/ascii.utf16le"
    decode=$(iconv_rate "$sample" "$cs" UTF-16LE "$(stat -c %s "$sample")")
    encoded=$(iconv -f UTF-16LE -t "$encode_cs" "$text" 2>/dev/null | wc -c)
    encode=$(iconv_rate "$text" UTF-16LE "$encode_cs" "$encoded")
    printf '%-10s %-12s %9s %9s %9s | %9s %9s %9s\n' "$name" "$cs" "$screen" "$bulk" "$decode" \
        "$pieces" "$whole" "$encode"
done
echo "(decode: encoder on a 64 KiB screen and a 1 MiB block, iconv on the whole sample;"
echo " encode: encoder on 16384-character pieces and on the whole text, iconv on the whole text)"
