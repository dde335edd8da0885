#include "RowPictureView.h"

#include <LibraryFeature/UI/List/LibraryListLayout.h>

#include <DesignKit/AppColor.h>
#include <DesignKit/Painting.h>
#include <DesignKit/TextPainting.h>

#include <QFontMetricsF>
#include <QPainter>
#include <QImage>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <deque>

namespace LibraryFeature {

using namespace DesignKit;

void RowPictureView::paint(QPainter& painter, QPointF topLeft, LibraryListMetrics& metrics) const
{
    const QFont& badgeFont = metrics.tagSemibold();
    const QRectF box(topLeft, QSizeF(ListSize::pictureWidth, ListSize::pictureHeight));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipPath(roundedPath(box, AppRadius::thumbnail), Qt::IntersectClip);

    if (picture && picture->image && !picture->image->isNull()) {
        // Scaled to fill and cropped evenly on both sides of the long axis.
        const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        painter.drawImage(box.topLeft(), metrics.scaledPicture(picture->image, box.size(), ratio));
    } else {
        painter.fillRect(box, AppColor::raised());
    }

    if (progress) {
        const double fraction = std::isfinite(*progress) ? std::clamp(*progress, 0.0, 1.0) : 0.0;
        painter.fillRect(QRectF(box.left(), box.bottom() - 2, box.width() * fraction, 2), AppColor::ink());
    }

    if (durationText) {
        const QSizeF size(metrics.lineWidth(*durationText, badgeFont) + 8, std::ceil(QFontMetricsF(badgeFont).height()) + 3);
        const QRectF badge(box.right() - 2 - size.width(), box.bottom() - 2 - size.height(), size.width(),
                           size.height());
        fillRounded(painter, badge, 4, AppColor::withOpacity(AppColor::shade(), 0.78));
        metrics.drawLine(painter, badge, *durationText, badgeFont, AppColor::light(), Qt::ElideNone, Qt::AlignHCenter);
    }
    painter.restore();

    strokePictureBorder(painter, box);
}

void strokePictureBorder(QPainter& painter, const QRectF& box)
{
    const QTransform& device = painter.deviceTransform();
    const double scale = device.m11();
    // A faded row (being carried) is stroked straight: fading a kept picture rounds twice.
    if (device.type() > QTransform::TxScale || device.m22() != scale || scale <= 0 || painter.opacity() != 1) {
        strokeRoundedInside(painter, box, 4, AppColor::line());
        return;
    }
    const QPointF at = device.map(box.topLeft());
    const QPointF whole(std::floor(at.x()), std::floor(at.y()));
    const QPointF within = at - whole;
    struct Kept {
        QSizeF size;
        double scale;
        QPointF within;
        QImage line;
    };
    thread_local std::deque<Kept> kept;
    auto found = std::find_if(kept.begin(), kept.end(), [&](const Kept& entry) {
        return entry.size == box.size() && entry.scale == scale && entry.within == within;
    });
    if (found == kept.end()) {
        QImage line(int(std::ceil(within.x() + box.width() * scale)), int(std::ceil(within.y() + box.height() * scale)),
                    QImage::Format_ARGB32_Premultiplied);
        line.fill(Qt::transparent);
        QPainter linePainter(&line);
        linePainter.translate(within);
        linePainter.scale(scale, scale);
        strokeRoundedInside(linePainter, QRectF(QPointF(0, 0), box.size()), 4, AppColor::line());
        linePainter.end();
        line.setDevicePixelRatio(scale);
        if (kept.size() >= 16) kept.pop_back();
        kept.push_front({box.size(), scale, within, std::move(line)});
        found = kept.begin();
    }
    // Placed on whole device pixels, where its pixels fall one to one.
    painter.drawImage(device.inverted().map(whole), found->line);
}

} // namespace LibraryFeature
