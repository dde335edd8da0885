/*
 * Draws a fixed-height capsule around a horizontal row that callers fill through row(); the row's
 * items alone decide the width.
 */
#include "CaptureKit/HUDPill.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppSpacing.h>
#include <DesignKit/Painting.h>

#include <QHBoxLayout>
#include <QPainter>

namespace CaptureKit {

using namespace DesignKit;

namespace {
constexpr int hudPillSpacing = 11;
}

HUDPill::HUDPill(QWidget* parent) : QWidget(parent), row_(new QHBoxLayout(this))
{
    int ends = int(rawValue(AppSpacing::xl));
    row_->setContentsMargins(ends, 0, ends, 0);
    row_->setSpacing(hudPillSpacing);
    setFixedHeight(barHeight);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// The row's own height is ignored, so a taller item cannot make the capsule higher than barHeight.
QSize HUDPill::sizeHint() const { return {row_->sizeHint().width(), barHeight}; }

// Uses the same rect() as the painting below, so a shadow made from it fits the drawn edge.
QPainterPath HUDPill::outline() const { return capsulePath(QRectF(rect())); }

void HUDPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRectF bounds(rect());
    fillCapsule(painter, bounds, AppColor::canvas());
    strokeCapsuleInside(painter, bounds, AppColor::line());
}

} // namespace CaptureKit
