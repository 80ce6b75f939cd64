#!/bin/bash
# Times the editor's open and save of a 1 GiB file against cp on the same file and prints
# medians and ratios; also the direct open of a 4 GiB sparse file and a 64 MiB fill.
#   BUILD_DIR=/work/main/build-<you> bench/opensave.sh [runs]
# The editor side runs as bench_opensave.exe under Wine (the environment of scripts/test),
# through the same worker and progress dialog as the editor, and times itself without Wine's
# start-up (one process per run). Natively, open is `cp big.bin work` and save is `cp big.bin
# big.bin.bak && cp work big.bin`; the editor's and cp's runs take turns. Wine's own CopyFileW of
# the same file, timed in the same way inside Wine, is the floor of any copy there: the open is
# compared with it too, and the save with two of them. Goals: open within 1.2x of CopyFileW,
# save within 1.5x of cp + cp, direct open under 50 ms.
# The data lives in a temporary folder that is removed at the end.
set -u
cd "$(dirname "$0")/.."
ROOT=$(pwd)
RUNS=${1:-5}

. "$ROOT/scripts/bench-env.sh"
bench_start bench_opensave

echo "making the data in $DATA ..."
head -c 1073741824 /dev/urandom >"$DATA/big.bin"
truncate -s 4G "$DATA/sparse.bin"

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
# Deleting 1 GiB and writing it back leaves the disk busy for a while (discard, writeback):
# every timed step starts from a settled disk, the editor's and cp's alike.
settle() { sync; sleep "${SETTLE:-1}"; }
# Milliseconds of one case of bench_opensave.exe; stops the script when the case failed.
editor() {
    local out
    out=$("$WINE" "$BENCH_EXE" "Z:$(echo "$DATA" | tr / '\\')" "$1" | tr -d '\r')
    [[ "$out" =~ ^[0-9.]+$ ]] || { echo "bench_opensave $1 failed: $out" >&2; kill $$; }
    echo "$out"
}
timed() { local start; start=$(date +%s%N); "$@"; echo $(( ($(date +%s%N) - start) / 1000 )) | awk '{ printf "%.1f", $1 / 1000 }'; }
cp_save() { cp "$DATA/big.bin" "$DATA/big.bin.bak" && cp "$DATA/work" "$DATA/big.bin"; }

ed_open=(); ed_save=(); cp_open=(); cp_save=(); wn_open=(); wn_save=(); direct=(); fill=()
for run in $(seq "$RUNS"); do
    settle; ed_open+=("$(editor open)")
    settle; wn_open+=("$(editor copy)")
    rm -f "$DATA/work"
    settle; cp_open+=("$(timed cp "$DATA/big.bin" "$DATA/work")")
    rm -f "$DATA/work"
    # Both saves start right after their work copy was written: the editor opens the file
    # (untimed) before it saves, cp copies it to the work file.
    settle; ed_save+=("$(editor save)")
    rm -f "$DATA/big.bin.bak"
    settle; cp "$DATA/big.bin" "$DATA/work"; cp_save+=("$(timed cp_save)")
    rm -f "$DATA/big.bin.bak"
    settle; wn_save+=("$(editor copysave)")
    rm -f "$DATA/big.bin.bak" "$DATA/work"
    settle; direct+=("$(editor direct)")
    fill+=("$(editor fill)")
done
for name in ed_open ed_save cp_open cp_save wn_open wn_save direct fill; do
    declare -n list=$name
    printf -v "m_$name" '%s' "$(printf '%s\n' "${list[@]}" | median)"
done

printf '\n%-32s %10s %12s %8s %8s %8s %s\n' case "editor ms" "CopyFileW ms" "cp ms" "/Copy" "/cp" goal
printf '%-32s %10s %12s %8s %8s %8s %s\n' "open 1 GiB (work copy)" "$m_ed_open" "$m_wn_open" "$m_cp_open" \
    "$(ratio "$m_ed_open" "$m_wn_open")" "$(ratio "$m_ed_open" "$m_cp_open")" "<= 1.2 of CopyFileW"
printf '%-32s %10s %12s %8s %8s %8s %s\n' "save 1 GiB to itself, 1 backup" "$m_ed_save" "$m_wn_save" "$m_cp_save" \
    "$(ratio "$m_ed_save" "$m_wn_save")" "$(ratio "$m_ed_save" "$m_cp_save")" "<= 1.5 of cp + cp"
printf '%-32s %10s %12s %8s %8s %8s %s\n' "direct open 4 GiB sparse" "$m_direct" - - - - "< 50 ms"
printf '%-32s %10s %12s %8s %8s %8s %s\n' "fill 64 MiB" "$m_fill" - - - - "seconds"
echo "(save: CopyFileW and cp columns are two copies each: the old contents aside, the new ones back)"
echo
echo "medians of $RUNS runs; every run (ms):"
for name in ed_open wn_open cp_open ed_save wn_save cp_save direct fill; do
    declare -n list=$name
    echo "$name ${list[*]}"
done
