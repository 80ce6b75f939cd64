# Sourced by the benchmark scripts (after setting ROOT): bench_start <target> builds one
# benchmark program where the tests run and starts Wine for it. Sets BENCH_DIR (its build
# folder), BENCH_EXE, DATA (a temporary folder removed at exit) and WINE.
bench_start() {
    local target=$1
    BUILD_DIR=${BUILD_DIR:-build}
    case "$BUILD_DIR" in /*) ;; *) BUILD_DIR="$ROOT/$BUILD_DIR" ;; esac
    . "$ROOT/scripts/build.sh"
    suite_run_arch "$BUILD_DIR"
    BENCH_DIR=$RUN_DIR
    if [ ! -f "$BENCH_DIR/CMakeCache.txt" ]; then
        "$ROOT/scripts/setup" || exit 1
        suite_build "$BENCH_DIR" "$RUN_ARCH" ON || exit 1
    fi
    cmake --build "$BENCH_DIR" --target "$target" -j"$(suite_jobs)" -- --no-print-directory >"$BENCH_DIR/bench-build.log" 2>&1 || {
        cat "$BENCH_DIR/bench-build.log"; echo "building $target failed"; exit 1; }
    BENCH_EXE="$BENCH_DIR/bench/$target.exe"
    DATA=$(mktemp -d)
    . "$ROOT/scripts/wine-env.sh"
    trap bench_stop EXIT
    wine_env_start "$BENCH_DIR" || exit 1
}

bench_stop() {
    wine_env_stop
    [ -n "${DATA:-}" ] && rm -rf "$DATA"
    return 0
}

# bench_median <command...>: the median of RUNS wall-clock timings of a native command (its
# output thrown away), in seconds.
bench_median() {
    local i t0 t1 times=()
    for i in $(seq "$RUNS"); do
        t0=$(date +%s.%N)
        "$@" >/dev/null 2>&1
        t1=$(date +%s.%N)
        times+=("$(echo "$t1 - $t0" | bc -l)")
    done
    printf '%s\n' "${times[@]}" | sort -g | awk '{a[NR]=$1} END {printf "%.3f", a[int((NR+1)/2)]}'
}

# bench_engine <arguments...>: runs the benchmark program with the arguments and RUNS, shows
# its line and answers the median_s it printed.
bench_engine() {
    local line
    line=$("$WINE" "$BENCH_EXE" "$@" "$RUNS" 2>&1 | tr -d '\r')
    echo "  engine: $line" >&2
    echo "$line" | sed -n 's/.*median_s=\([0-9.]*\).*/\1/p'
}

# bench_ratio <a> <b>: a / b with two decimals.
bench_ratio() { echo "scale=2; $1 / $2" | bc -l; }
