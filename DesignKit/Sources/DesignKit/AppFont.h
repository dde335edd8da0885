#pragma once

#include <QFont>
#include <QString>

namespace DesignKit {

// Font tokens. Sizes are in points of the design, drawn as the same number of logical pixels on every display.
namespace AppFont {
// The monospaced face of all capital and small lettering.
const QString& design();
// The interface's face for everything else.
const QString& sans();
// Letter spacing of the capital styles, in points.
inline constexpr double capsTracking = 0.7;
} // namespace AppFont

// A font of `family` that is `size` logical pixels tall, whatever the display's dots per inch.
QFont makeFont(const QString& family, double size, QFont::Weight weight);

QFont appSans(double size, QFont::Weight weight);
QFont appSymbol(double size, QFont::Weight weight);
QFont appRegular(double size);
QFont appMedium(double size);
QFont appSemiBold(double size);
QFont appBold(double size);
QFont appMono(double size, QFont::Weight weight);
QFont mono(double size, QFont::Weight weight);

// Monospaced capitals at a size and weight with the given letter spacing.
QFont caps(double size, QFont::Weight weight, double tracking = AppFont::capsTracking);

} // namespace DesignKit
