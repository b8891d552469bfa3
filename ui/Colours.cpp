#include "ui/Colours.h"

#include <algorithm>
#include <cmath>

namespace kelvara::ui {

namespace {

double Channel(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& c) {
    const QColor rgb = c.toRgb();
    return 0.2126 * Channel(rgb.redF()) + 0.7152 * Channel(rgb.greenF()) +
           0.0722 * Channel(rgb.blueF());
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor& wanted, const QColor& background, double minimum) {
    if (ContrastRatio(wanted, background) >= minimum) {
        return wanted;
    }
    const bool darken = Luminance(background) > 0.18;  // black beats white on it
    const QColor hsl = wanted.toHsl();
    QColor best = darken ? QColor(Qt::black) : QColor(Qt::white);
    // Lightness in steps of 1/255 from the wanted one toward black or white.
    const int from = hsl.lightness();
    for (int step = 1; step <= 255; ++step) {
        const int lightness = darken ? from - step : from + step;
        if (lightness < 0 || lightness > 255) {
            break;
        }
        const QColor candidate =
            QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), lightness).toRgb();
        if (ContrastRatio(candidate, background) >= minimum) {
            best = candidate;
            break;
        }
    }
    return best;
}

}  // namespace kelvara::ui
