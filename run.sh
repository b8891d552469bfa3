#!/usr/bin/env bash
# Builds Kelvara and starts it. Installs missing Debian packages first (as root).
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
# shellcheck disable=SC2086
kelvara_install $KELVARA_BUILD_PACKAGES

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELVARA_BUILD_TESTS=OFF \
    -DKELVARA_BUILD_BENCH=OFF >/dev/null
cmake --build build/release

exe=build/release/bin/kelvara
if [ ! -x "$exe" ]; then
    exec build/release/bin/kelvara-cli --help
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "Kelvara is a desktop program and needs a display, but none is set (DISPLAY is empty)." >&2
    echo "Run it from a desktop session, or under a virtual display: xvfb-run -a ./run.sh" >&2
    exit 1
fi
exec "$exe"
