#pragma once
// Text colours that stay readable on whatever background the desktop's theme gives: the
// contrast ratio of WCAG 2.1, and a colour of the wanted hue moved as far toward dark or light
// as it takes to reach 4.5:1 on a background.
#include <QColor>

namespace kelvara::ui {

// The contrast ratio of two colours, 1 to 21 (WCAG 2.1, relative luminance in sRGB).
double ContrastRatio(const QColor& a, const QColor& b);

// `wanted` when it reaches `minimum` on `background`; otherwise the same hue and saturation made
// darker (on a light background) or lighter (on a dark one) just until it does. The default
// asks a little more than the 4.5:1 of WCAG 2.1 AA, for a background a shade off the palette's.
QColor ReadableOn(const QColor& wanted, const QColor& background, double minimum = 5.0);

}  // namespace kelvara::ui
