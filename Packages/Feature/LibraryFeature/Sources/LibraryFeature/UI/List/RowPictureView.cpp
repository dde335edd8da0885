#include "RowPictureView.h"

#include <LibraryFeature/UI/List/LibraryListLayout.h>

#include <DesignKit/AppColor.h>
#include <DesignKit/Painting.h>
#include <DesignKit/TextPainting.h>

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace LibraryFeature {

using namespace DesignKit;

void RowPictureView::paint(QPainter& painter, QPointF topLeft, const QFont& badgeFont) const
{
    const QRectF box(topLeft, QSizeF(ListSize::pictureWidth, ListSize::pictureHeight));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipPath(roundedPath(box, AppRadius::thumbnail), Qt::IntersectClip);

    if (picture && picture->image && !picture->image->isNull()) {
        // Scaled to fill and cropped evenly on both sides of the long axis.
        const QImage& image = *picture->image;
        const double scale = std::max(box.width() / image.width(), box.height() / image.height());
        const QSizeF shown(box.width() / scale, box.height() / scale);
        const QRectF source((image.width() - shown.width()) / 2, (image.height() - shown.height()) / 2, shown.width(),
                            shown.height());
        painter.drawImage(box, image, source);
    } else {
        painter.fillRect(box, AppColor::raised());
    }

    if (progress) {
        const double fraction = std::isfinite(*progress) ? std::clamp(*progress, 0.0, 1.0) : 0.0;
        painter.fillRect(QRectF(box.left(), box.bottom() - 2, box.width() * fraction, 2), AppColor::ink());
    }

    if (durationText) {
        const QFontMetricsF metrics(badgeFont);
        const QSizeF size(textWidth(*durationText, badgeFont) + 8, std::ceil(metrics.height()) + 3);
        const QRectF badge(box.right() - 2 - size.width(), box.bottom() - 2 - size.height(), size.width(),
                           size.height());
        fillRounded(painter, badge, 4, AppColor::withOpacity(AppColor::shade(), 0.78));
        drawCentredText(painter, badge, *durationText, badgeFont, AppColor::light());
    }
    painter.restore();

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    strokeRoundedInside(painter, box, 4, AppColor::line());
    painter.restore();
}

} // namespace LibraryFeature
