#!/bin/bash
# Times the grep tool's search against GNU grep on the same data and prints medians and ratios:
# a 1 GiB random file with a 2-byte and a 16-byte pattern, a tree of 20,000 files of 4 KiB in
# nested folders, and 63 'A's and a 'B' over a file of 'A's.
#   BUILD_DIR=/work/main/build-<you> bench/grep.sh [runs]
# The tool's search runs as bench_grep.exe under Wine (the environment of scripts/test) and
# times itself (walk, scan and result store, without Wine's start-up); grep runs natively as
# `grep -r -c -a -F`. Before timing, every hit list of the tool is compared with a plain
# overlapping-match reference. The data lives in a temporary folder that is removed at the end.
set -u
cd "$(dirname "$0")/.."
ROOT=$(pwd)
RUNS=${1:-5}

. "$ROOT/scripts/bench-env.sh"
bench_start bench_grep
export LC_ALL=C

echo "making the data in $DATA ..."
mkdir -p "$DATA/random" "$DATA/tree" "$DATA/same" "$DATA/overlap"
head -c 1073741824 /dev/urandom >"$DATA/random/random.bin"
head -c 268435456 /dev/zero | tr '\0' 'A' >"$DATA/same/a.bin"
head -c 1048576 /dev/zero | tr '\0' 'A' >"$DATA/overlap/a.bin"
python3 - "$DATA" <<'PY'
import os, sys
data = sys.argv[1]
# 20,000 files of 4 KiB: 20 folders of 10 folders of 100 files; every 7th file holds the
# tree's pattern at a place of its own.
n = 0
for a in range(20):
    for b in range(10):
        folder = os.path.join(data, "tree", "d%02d" % a, "e%02d" % b)
        os.makedirs(folder)
        for c in range(100):
            block = bytearray(os.urandom(4096))
            if n % 7 == 0:
                at = (n * 131) % 4092
                block[at:at + 4] = b"\xde\xad\xbe\xef"
            with open(os.path.join(folder, "f%03d.bin" % c), "wb") as f:
                f.write(block)
            n += 1
# Patterns taken from the random file: no line feed, which grep -F would split on, and no
# zero byte, which grep takes as a sign of binary data and treats otherwise.
with open(os.path.join(data, "random", "random.bin"), "rb") as f:
    def take(offset, length):
        while True:
            f.seek(offset)
            chunk = f.read(length)
            if b"\n" not in chunk and b"\0" not in chunk:
                return chunk
            offset += 1
    patterns = {"p2": take(123456789, 2), "p16": take(987654321, 16),
                "tree": b"\xde\xad\xbe\xef", "same": b"A" * 63 + b"B", "overlap": b"AAAA"}
for name, pattern in patterns.items():
    with open(os.path.join(data, name + ".pat"), "wb") as f:
        f.write(pattern + b"\n")
    with open(os.path.join(data, name + ".hex"), "w") as f:
        f.write(pattern.hex())
PY

winpath() { echo "Z:$(echo "$1" | tr / '\\')"; }

# Every overlapping hit of the pattern under the folder, as "relative/path<TAB>offset", sorted.
reference() {
    python3 - "$1" "$2" <<'PY'
import os, sys
folder, pattern = sys.argv[1], bytes.fromhex(open(sys.argv[2]).read())
out = []
for root, dirs, files in os.walk(folder):
    for name in files:
        path = os.path.join(root, name)
        data = open(path, "rb").read()
        at = data.find(pattern)
        while at >= 0:
            out.append("%s\t%d" % (os.path.relpath(path, folder), at))
            at = data.find(pattern, at + 1)
for line in sorted(out):
    print(line)
PY
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

printf '\n%-16s %-34s %10s %10s %7s %10s %-22s %s\n' case pattern "tool ms" "grep ms" ratio "tool MB/s" "hits (checked)" \
    "grep -c lines"
for case in p2 p16 tree same overlap; do
    case $case in
        p2|p16) folder="$DATA/random" ;;
        *) folder="$DATA/$case" ;;
    esac
    hex=$(cat "$DATA/$case.hex")
    # Exact hit list first.
    "$WINE" "$BENCH_DIR/bench/bench_grep.exe" "$(winpath "$folder")" '*.*' "$hex" 1 \
        "$(winpath "$DATA/$case.hits")" >/dev/null || { echo "bench_grep failed"; exit 1; }
    sort "$DATA/$case.hits" >"$DATA/$case.sorted"
    reference "$folder" "$DATA/$case.hex" >"$DATA/$case.ref"
    hits=$(wc -l <"$DATA/$case.ref")
    if cmp -s "$DATA/$case.sorted" "$DATA/$case.ref"; then check="$hits (same)"; else check="$hits (DIFFERENT)"; fi
    # Timed runs: the tool times each of its runs itself; grep is timed from outside.
    line=$("$WINE" "$BENCH_DIR/bench/bench_grep.exe" "$(winpath "$folder")" '*.*' "$hex" "$RUNS")
    tool=$(echo "$line" | tr ' ' '\n' | head -n "$RUNS" | median)
    times=()
    for run in $(seq "$RUNS"); do
        start=$(date +%s%N)
        # Not /dev/null: grep stops at the first match when nobody reads its output.
        grep -r -c -a -F -f "$DATA/$case.pat" "$folder" >"$DATA/grep.out"
        end=$(date +%s%N)
        times+=("$(( (end - start) / 1000 ))")
    done
    grep_ms=$(printf '%s\n' "${times[@]}" | median | awk '{ printf "%.1f", $1 / 1000 }')
    lines=$(grep -r -c -a -F -f "$DATA/$case.pat" "$folder" | awk -F: '{ n += $NF } END { print n }')
    bytes=$(du -sb "$folder" | cut -f1)
    shown=$hex
    [ ${#shown} -gt 32 ] && shown="${shown:0:28}..."
    printf '%-16s %-34s %10s %10s %7s %10s %-22s %s\n' "$case ($(du -sh "$folder" | cut -f1))" "$shown" "$tool" \
        "$grep_ms" "$(awk -v a="$tool" -v b="$grep_ms" 'BEGIN { printf "%.2f", a / b }')" \
        "$(awk -v a="$tool" -v b="$bytes" 'BEGIN { printf "%.0f", b / (a / 1000) / 1e6 }')" "$check" "$lines"
done

start=$(date +%s%N)
"$WINE" "$BENCH_DIR/bench/bench_grep.exe" "$(winpath "$DATA/overlap")" '*.*' 41 1 >/dev/null
end=$(date +%s%N)
echo
echo "ratio = tool / grep (medians of $RUNS runs); Wine's start-up, not counted above: about $(( (end - start) / 1000000 )) ms"
