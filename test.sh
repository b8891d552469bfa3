#!/usr/bin/env bash
# Builds Kelvara with its tests and runs every test. Installs missing Debian packages first
# (as root). Extra arguments go to cmake at configure time (for example -DKELVARA_SANITIZE=ON),
# and BUILD_DIR chooses the build directory.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
# shellcheck disable=SC2086
kelvara_install $KELVARA_BUILD_PACKAGES $KELVARA_TEST_PACKAGES

build_dir=${BUILD_DIR:-build/test}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVARA_WERROR=ON "$@" >/dev/null
cmake --build "$build_dir"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)"
