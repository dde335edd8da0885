/*
 * Paints one fixed-size picture cell in layers from back to front: image or plain fill, progress
 * bar, duration badge, border. A null pointer or an empty optional leaves its layer out, except
 * that a missing image gives the fill. Scaled images and text widths come from the metrics passed
 * in.
 */
#include "RowPictureView.h"

#include <LibraryFeature/UI/List/LibraryListLayout.h>

#include <DesignKit/AppColor.h>
#include <DesignKit/KeptShapes.h>
#include <DesignKit/Painting.h>
#include <DesignKit/TextPainting.h>

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace LibraryFeature {

using namespace DesignKit;

void RowPictureView::paint(QPainter& painter, QPointF topLeft, LibraryListMetrics& metrics) const
{
    const QFont& badgeFont = metrics.tagSemibold();
    const QRectF box(topLeft, QSizeF(ListSize::pictureWidth, ListSize::pictureHeight));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Intersecting keeps a clip the caller has already set; the default would replace it.
    painter.setClipPath(roundedPath(box, AppRadius::thumbnail), Qt::IntersectClip);

    if (picture && picture->image && !picture->image->isNull()) {
        // Scaled to fill and cropped evenly on both sides of the long axis.
        const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        painter.drawImage(box.topLeft(), metrics.scaledPicture(picture->image, box.size(), ratio));
    } else {
        painter.fillRect(box, AppColor::raised());
    }

    if (progress) {
        // clamp would let NaN through, so the finite check comes first; infinity also gives an
        // empty bar. A progress of 0.25 fills 14 of the 56 points, and 1.7 counts as 1.
        const double fraction = std::isfinite(*progress) ? std::clamp(*progress, 0.0, 1.0) : 0.0;
        painter.fillRect(QRectF(box.left(), box.bottom() - 2, box.width() * fraction, 2), AppColor::ink());
    }

    if (durationText) {
        // The 8 leaves 4 points on each side of the centred text: a text 20 points wide gets a
        // badge of 28, starting 30 points from the box's right edge.
        const QSizeF size(metrics.lineWidth(*durationText, badgeFont) + 8, std::ceil(QFontMetricsF(badgeFont).height()) + 3);
        const QRectF badge(box.right() - 2 - size.width(), box.bottom() - 2 - size.height(), size.width(),
                           size.height());
        fillRoundedKept(painter, badge, 4, AppColor::withOpacity(AppColor::shade(), 0.78));
        metrics.drawLine(painter, badge, *durationText, badgeFont, AppColor::light(), Qt::ElideNone, Qt::AlignHCenter);
    }
    // Ends the rounded clip, so the border is drawn under the caller's own clip.
    painter.restore();

    strokeRoundedInsideKept(painter, box, 4, AppColor::line());
}

} // namespace LibraryFeature
