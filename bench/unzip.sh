#!/bin/bash
# Benchmarks the theme installer's zip reader (bench_unzip under Wine) against unzip
# on Linux, on the same two archives: 500 small files of a few KiB to 200 KiB, half
# of them compressible, and one entry of 100 MiB. Both unpack into a fresh folder on
# every run; the medians and their ratio are printed, and the outputs are compared.
#   bench/unzip.sh [runs]        BUILD_DIR chooses the build folder (default build-bench).
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)
RUNS=${1:-7}
BUILD_DIR=${BUILD_DIR:-build-bench}
case "$BUILD_DIR" in /*) ;; *) BUILD_DIR="$ROOT/$BUILD_DIR" ;; esac

scripts/setup
for tool in zip unzip; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$tool" >/dev/null
    fi
done

# The benchmark runs where the tests run: 64-bit where 32-bit Wine cannot start. It has
# a build folder of its own, so that it never changes the configuration of the tests'.
. "$ROOT/scripts/build.sh"
suite_run_arch "$BUILD_DIR"
ARCH=$RUN_ARCH
DIR="$BUILD_DIR/bench-$ARCH"
mkdir -p "$DIR"
cmake -S "$ROOT" -B "$DIR" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-$ARCH.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSUITE_BUILD_TESTS=OFF >"$DIR/configure.log" 2>&1 \
    || { cat "$DIR/configure.log"; exit 1; }
cmake --build "$DIR" --target bench_unzip -j"$(nproc)" -- --no-print-directory >/dev/null

DATA="$DIR/bench-unzip"
mkdir -p "$DATA"
if [ ! -f "$DATA/small.zip" ] || [ ! -f "$DATA/big.zip" ]; then
    rm -rf "$DATA/small" "$DATA/big"
    python3 - "$DATA" <<'PY'
import os, random, sys
data = sys.argv[1]
rnd = random.Random(20240611)
words = [b"theme ", b"voice ", b"image ", b"{\"name\": ", b"\"data\", ", b"1234, ", b"\r\n"]
def text(n):
    out = bytearray()
    while len(out) < n:
        out += rnd.choice(words)
    return bytes(out[:n])
folders = ["image", "image/back", "voice", "voice/open", "voice/save", "sound", "text", "misc"]
for i in range(500):
    folder = os.path.join(data, "small", folders[i % len(folders)])
    os.makedirs(folder, exist_ok=True)
    size = int(2048 * (100 ** rnd.random()))  # 2 KiB to 200 KiB, spread evenly by scale
    body = text(size) if i % 2 == 0 else rnd.randbytes(size)
    with open(os.path.join(folder, "f%03d.bin" % i), "wb") as f:
        f.write(body)
os.makedirs(os.path.join(data, "big"), exist_ok=True)
with open(os.path.join(data, "big", "big.bin"), "wb") as f:
    for k in range(100 * 16):  # 100 MiB in 64 KiB pieces, alternately text and noise
        f.write(text(65536) if k % 2 == 0 else rnd.randbytes(65536))
PY
    (cd "$DATA/small" && rm -f ../small.zip && zip -q -r ../small.zip .)
    (cd "$DATA/big" && rm -f ../big.zip && zip -q ../big.zip big.bin)
    # zip on Linux stores only Unix modes; the installer unpacks the entries that carry
    # the archive attribute, as archives made on Windows do: add it to every file entry.
    python3 - "$DATA/small.zip" "$DATA/big.zip" <<'PY'
import struct, sys
for path in sys.argv[1:]:
    z = bytearray(open(path, "rb").read())
    end = z.rfind(b"PK\x05\x06")
    count, size, at = struct.unpack_from("<HII", z, end + 10)
    for _ in range(count):
        names, extra, comment = struct.unpack_from("<HHH", z, at + 28)
        attributes = struct.unpack_from("<I", z, at + 38)[0]
        if not attributes & 0x10:
            struct.pack_into("<I", z, at + 38, attributes | 0x20)
        at += 46 + names + extra + comment
    open(path, "wb").write(z)
PY
fi

. "$ROOT/scripts/wine-env.sh"
wine_env_start "$DIR" >/dev/null || exit 1
trap 'set +e; wine_env_stop' EXIT

winpath() { echo "Z:$1" | tr / '\\'; }
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

printf "%-10s %8s %16s %16s %8s\n" archive entries "reader (Wine)" "unzip (native)" ratio
for name in small big; do
    zipfile="$DATA/$name.zip"
    ours=$("$WINE" "$DIR/bench/bench_unzip.exe" "$(winpath "$zipfile")" "$(winpath "$DATA/out-reader-$name")" "$RUNS" \
        </dev/null 2>&1 | tr -d '\r')
    case "$ours" in median_ms=*) ;; *) echo "bench_unzip failed: $ours"; exit 1 ;; esac
    ours_ms=$(echo "$ours" | sed 's/^median_ms=\([0-9.]*\).*/\1/')
    theirs_ms=$(for i in $(seq "$RUNS"); do
        rm -rf "$DATA/out-unzip-$name"
        mkdir -p "$DATA/out-unzip-$name"
        start=$(date +%s%N)
        unzip -q -o "$zipfile" -d "$DATA/out-unzip-$name"
        stop=$(date +%s%N)
        echo "$(( (stop - start) / 1000 ))"
    done | median | awk '{ printf "%.2f", $1 / 1000 }')
    if ! diff -r -q "$DATA/out-reader-$name" "$DATA/out-unzip-$name" >/dev/null; then
        echo "outputs differ for $name.zip"; exit 1
    fi
    entries=$(unzip -Z1 "$zipfile" | wc -l)
    printf "%-10s %8s %13s ms %13s ms %8s\n" "$name.zip" "$entries" "$ours_ms" "$theirs_ms" \
        "$(awk -v a="$ours_ms" -v b="$theirs_ms" 'BEGIN { printf "%.2f", a / b }')"
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
