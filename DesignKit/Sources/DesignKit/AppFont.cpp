/*
 * Turns design sizes in pixels into Qt fonts. The named styles all go through makeFont, which
 * picks the fallback style, converts the size and turns hinting off; caps then adds capitals and
 * letter spacing.
 */
#include "DesignKit/AppFont.h"

#include <QGuiApplication>
#include <QScreen>

namespace DesignKit {

const QString& AppFont::design()
{
    static const QString family = QStringLiteral("JetBrains Mono");
    return family;
}

const QString& AppFont::sans()
{
    static const QString family = QStringLiteral("Inter");
    return family;
}

namespace {
// Qt turns points into pixels with the display's logical dots per inch; the design's sizes are pixels.
double pointsPerPixel()
{
    // Used when there is no screen to ask. At 96 the factor is 72 / 96 = 0.75, so size 12 becomes
    // 9 points, which Qt draws 12 pixels tall.
    double dpi = 96;
    // Screens belong to a QGuiApplication; without one, or before it is created, the default
    // stands.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            if (screen->logicalDotsPerInchY() > 0) dpi = screen->logicalDotsPerInchY();
        }
    }
    return 72.0 / dpi;
}
} // namespace

QFont makeFont(const QString& family, double size, QFont::Weight weight)
{
    QFont font(family);
    // Guides Qt to a similar face when the family is not installed.
    font.setStyleHint(family == AppFont::design() ? QFont::Monospace : QFont::SansSerif);
    font.setPointSizeF(size * pointsPerPixel());
    font.setWeight(weight);
    // Hinting snaps small letters to whole pixels and makes 9.5 and 10 look alike.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QFont appSans(double size, QFont::Weight weight) { return makeFont(AppFont::sans(), size, weight); }
QFont appSymbol(double size, QFont::Weight weight) { return makeFont(AppFont::sans(), size, weight); }
QFont appRegular(double size) { return makeFont(AppFont::design(), size, QFont::Normal); }
QFont appMedium(double size) { return makeFont(AppFont::design(), size, QFont::Medium); }
QFont appSemiBold(double size) { return makeFont(AppFont::design(), size, QFont::DemiBold); }
QFont appBold(double size) { return makeFont(AppFont::design(), size, QFont::Bold); }
QFont appMono(double size, QFont::Weight weight) { return makeFont(AppFont::design(), size, weight); }
QFont mono(double size, QFont::Weight weight) { return appMono(size, weight); }

QFont caps(double size, QFont::Weight weight, double tracking)
{
    // The size is converted in makeFont, but tracking is passed on as it is.
    QFont font = appMono(size, weight);
    font.setCapitalization(QFont::AllUppercase);
    font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    return font;
}

} // namespace DesignKit
