#include "DesignKit/BrandMark.h"

#include "DesignKit/AppIconArtwork.h"

#include <QPainter>

#include <cmath>

namespace DesignKit {

BrandMark::BrandMark(QWidget* parent) : QWidget(parent)
{
    setFixedSize(32, 32);
    setAttribute(Qt::WA_TranslucentBackground);
}

void BrandMark::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const double ratio = devicePixelRatioF();
    // Scaled down once per pixel ratio with a proper filter; drawing the full picture small would alias.
    static double scaledRatio = 0;
    static QImage scaled;
    if (ratio != scaledRatio || scaled.isNull()) {
        int pixels = int(std::lround(32 * ratio));
        scaled = AppIconArtwork::image().scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        scaled.setDevicePixelRatio(ratio);
        scaledRatio = ratio;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(0, 0, 32, 32), scaled);
}

} // namespace DesignKit
