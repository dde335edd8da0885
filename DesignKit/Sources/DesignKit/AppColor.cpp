/*
 * Builds the palette from four small helpers: opaque greys and colours, and white or black at a
 * given opacity. Channels and opacities are fractions from 0 to 1. The palette functions return
 * references to shared constants, so variations are made as copies through withOpacity.
 */
#include "DesignKit/AppColor.h"

namespace DesignKit::AppColor {

namespace {
QColor grey(double white) { return QColor::fromRgbF(float(white), float(white), float(white), 1.0f); }
QColor rgb(double r, double g, double b) { return QColor::fromRgbF(float(r), float(g), float(b), 1.0f); }
QColor white(double opacity) { return QColor::fromRgbF(1.0f, 1.0f, 1.0f, float(opacity)); }
QColor black(double opacity) { return QColor::fromRgbF(0.0f, 0.0f, 0.0f, float(opacity)); }
} // namespace

// Each colour is made once, on first use, and shared.
const QColor& canvas() { static const QColor c = grey(12.0 / 255.0); return c; }
const QColor& raised() { static const QColor c = grey(0.09); return c; }
// White at partial opacity rather than a fixed grey, so the result depends on what lies beneath
// it.
const QColor& line() { static const QColor c = white(0.16); return c; }
const QColor& ink() { static const QColor c = grey(0.96); return c; }
const QColor& secondary() { static const QColor c = grey(0.58); return c; }
const QColor& note() { static const QColor c = grey(0.47); return c; }
const QColor& faint() { static const QColor c = grey(0.34); return c; }
const QColor& alert() { static const QColor c = rgb(0.91, 0.43, 0.35); return c; }
const QColor& warning() { static const QColor c = rgb(0.83, 0.66, 0.41); return c; }
const QColor& ok() { static const QColor c = rgb(0.42, 0.82, 0.56); return c; }
const QColor& record() { static const QColor c = rgb(1.0, 0.45, 0.3); return c; }
const QColor& groundDot() { static const QColor c = white(0.11); return c; }
const QColor& ruleDot() { static const QColor c = white(0.24); return c; }
const QColor& shade() { static const QColor c = black(1.0); return c; }
const QColor& light() { static const QColor c = white(1.0); return c; }
const QColor& shadow() { static const QColor c = black(0.5); return c; }

QColor withOpacity(const QColor& color, double opacity)
{
    // Works on a copy, since the argument may be one of the shared palette colours.
    QColor result = color;
    // Scales the existing opacity instead of replacing it: line() at 0.5 ends at about 0.16 * 0.5
    // = 0.08, not 0.5.
    result.setAlphaF(float(color.alphaF() * opacity));
    return result;
}

} // namespace DesignKit::AppColor
