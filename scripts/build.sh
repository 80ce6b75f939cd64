# Sourced: suite_jobs prints how many compilers run at once: SUITE_JOBS when it is a
# positive number, otherwise one per core.
suite_jobs() {
    case "${SUITE_JOBS:-}" in
        ''|*[!0-9]*|0) nproc ;;
        *) echo "$SUITE_JOBS" ;;
    esac
}

# Sourced: suite_build <folder> <i686|x86_64> <tests ON|OFF> [target...] configures and
# builds everything, or only the targets named (and what they need).
suite_build() {
    local dir=$1 arch=$2 tests=$3
    shift 3
    mkdir -p "$dir"
    # A compiler cache, where the machine has one, shortens rebuilds in fresh checkouts.
    local launcher=""
    if command -v ccache >/dev/null 2>&1; then
        launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
        export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$ROOT} CCACHE_NOHASHDIR=1
    fi
    if ! cmake -S "$ROOT" -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-$arch.cmake" $launcher \
            -DCMAKE_BUILD_TYPE=Release -DSUITE_BUILD_TESTS="$tests" >"$dir/configure.log" 2>&1; then
        cat "$dir/configure.log"
        echo "configure failed ($arch)"
        return 1
    fi
    local targets=()
    local t
    for t in "$@"; do targets+=(--target "$t"); done
    cmake --build "$dir" -j"$(suite_jobs)" "${targets[@]}" -- --no-print-directory || { echo "build failed ($arch)"; return 1; }
}

# Sourced: suite_run_arch <build folder> chooses where programs run here: the 32-bit build
# when 32-bit Wine can start, otherwise the 64-bit build of the same sources in
# <build folder>/x86_64. Sets RUN_ARCH, RUN_DIR and SUITE_WINE_ARCH.
suite_run_arch() {
    if /usr/lib/wine/wine --version >/dev/null 2>&1; then
        RUN_ARCH=i686; RUN_DIR=$1; SUITE_WINE_ARCH=win32
    else
        RUN_ARCH=x86_64; RUN_DIR=$1/x86_64; SUITE_WINE_ARCH=win64
    fi
    export SUITE_WINE_ARCH
}
