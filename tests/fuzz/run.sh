#!/usr/bin/env bash
# Builds the libFuzzer targets with clang 14 (AddressSanitizer and UndefinedBehaviorSanitizer)
# in build/fuzz and runs every one of them for SECONDS seconds (default 60). Fails when a
# target crashes; the crashing input is kept in build/fuzz/artifacts.
#   tests/fuzz/run.sh [SECONDS]
set -euo pipefail
seconds=${1:-60}
cd "$(dirname "$0")/../.."
. scripts/deps.sh
kelvara_install cmake ninja-build pkg-config libsqlite3-dev clang-14 libclang-rt-14-dev

build_dir=${FUZZ_BUILD_DIR:-build/fuzz}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DKELVARA_BUILD_FUZZ=ON \
    -DKELVARA_BUILD_GUI=OFF -DKELVARA_BUILD_TESTS=OFF -DKELVARA_BUILD_BENCH=OFF >/dev/null
cmake --build "$build_dir" --target fuzz_all

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
mkdir -p "$build_dir/artifacts"
failed=()
for fuzzer in "$build_dir"/fuzzers/*; do
    [ -x "$fuzzer" ] || continue
    name=$(basename "$fuzzer")
    corpus="$build_dir/corpus/$name"
    mkdir -p "$corpus"
    echo "== $name: ${seconds}s =="
    if ! "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
        -print_final_stats=1 -artifact_prefix="$build_dir/artifacts/$name-" "$corpus" \
        >"$build_dir/$name.log" 2>&1; then
        tail -n 40 "$build_dir/$name.log"
        failed+=("$name")
    fi
    grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb)|^Done ' "$build_dir/$name.log" || true
done
if [ ${#failed[@]} -ne 0 ]; then
    echo "fuzz targets that failed: ${failed[*]} (inputs in $build_dir/artifacts)" >&2
    exit 1
fi
echo "all fuzz targets ran ${seconds}s without a crash"
