/*
 * Measures contrast from relative luminance and looks for a shade that reaches a wanted one by
 * stepping the HSL lightness away from the background. luminance feeds contrastRatio, which
 * readableShade calls again for each candidate.
 */
#include "widgets/readablecolour.h"

#include <algorithm>
#include <cmath>

namespace velmora::widgets {

namespace {

double luminance(const QColor& colour)
{
    auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

}  // namespace

double contrastRatio(const QColor& a, const QColor& b)
{
    const double first = luminance(a);
    const double second = luminance(b);
    // Ordering the two by max and min makes the arguments interchangeable, and the 0.05 keeps the
    // divisor above zero for black.
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QColor readableShade(const QColor& colour, const QColor& background, double contrast)
{
    if (contrastRatio(colour, background) >= contrast)
        return colour;
    const bool darken = luminance(colour) < luminance(background);  // away from the background
    const QColor hsl = colour.toHsl();
    for (int step = 1; step <= 100; ++step) {
        // A lightness of 0.95 going lighter reaches 1.0 at step 5; the clamp holds it there for
        // the steps left.
        const double lightness = std::clamp(hsl.lightnessF() + (darken ? -step : step) / 100.0, 0.0, 1.0);
        const QColor shade = QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), lightness, hsl.alphaF()).toRgb();
        if (contrastRatio(shade, background) >= contrast)
            return shade;
    }
    return darken ? QColor(Qt::black) : QColor(Qt::white);  // the farthest it can go
}

}  // namespace velmora::widgets
