#!/usr/bin/env bash
# Start-up of kelvara against an empty 800 x 600 Qt window: time from process start to the
# window's first paint, and peak resident memory, over repeated runs of each program.
#
#   bench/startup/run.sh [runs]          (default 20 runs each)
#
# Builds both in Release in $BUILD_DIR (default build/bench-startup). Runs under Xvfb when no
# display is set and xvfb-run is installed, otherwise on the offscreen platform. Goal: kelvara
# within 1.5 times the empty window on both figures, and its time within 1.25 times the glyphs
# window's. The glyphs window (the main window's Chinese captions and a typical day's today
# panel text, and nothing else) shows what the fonts alone cost.
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-20}
build_dir=${BUILD_DIR:-build/bench-startup}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELVARA_BUILD_TESTS=OFF \
    -DKELVARA_BUILD_BENCH=ON >/dev/null
cmake --build "$build_dir" --target kelvara kelvara_empty_window kelvara_glyphs_window -j2 >/dev/null

measure=(python3 bench/startup/measure.py "$runs"
         "empty-window=$build_dir/bench/kelvara_empty_window"
         "glyphs-window=$build_dir/bench/kelvara_glyphs_window"
         "kelvara=$build_dir/bin/kelvara")
if [ -z "${DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ] && command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1024x768x24" "${measure[@]}"
else
    "${measure[@]}"
fi
