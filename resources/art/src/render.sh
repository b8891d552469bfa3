#!/usr/bin/env bash
# Regenerates the artwork: writes the SVG sources, then renders the two PNGs still needed as
# bitmaps (the menu bar's style sheet background, the desktop icon). The program draws the other
# pictures from their SVG sources at the screen's device pixel ratio.
# Needs python3, g++, Qt 6 (qt6-base-dev, qt6-svg-dev), imagemagick and fonts-noto-cjk.
set -euo pipefail
cd "$(dirname "$0")"
python3 make_svg.py
tool=$(mktemp -d)/render_art
g++ -std=c++17 -fPIC render_art.cpp -o "$tool" $(pkg-config --cflags --libs Qt6Gui Qt6Svg)
while read -r name width height; do
    QT_QPA_PLATFORM=offscreen "$tool" "$name.svg" "../$name.png" "$width" "$height"
    # The larger pictures as 256-colour PNGs: they decode in half the time at start-up.
    if [ "$width" -gt 100 ] && [ "$name" != kelvara ]; then
        convert "../$name.png" -dither FloydSteinberg -colors 256 "PNG8:../$name.png"
    fi
done <<'SIZES'
menubar 800 22
kelvara 128 128
SIZES
rm -rf "$(dirname "$tool")"
