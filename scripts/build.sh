# Sourced: suite_build <folder> <i686|x86_64> <tests ON|OFF> configures and builds.
suite_build() {
    local dir=$1 arch=$2 tests=$3
    mkdir -p "$dir"
    if ! cmake -S "$ROOT" -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-$arch.cmake" \
            -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSUITE_BUILD_TESTS="$tests" >"$dir/configure.log" 2>&1; then
        cat "$dir/configure.log"
        echo "configure failed ($arch)"
        return 1
    fi
    cmake --build "$dir" -j"$(nproc)" -- --no-print-directory || { echo "build failed ($arch)"; return 1; }
}
