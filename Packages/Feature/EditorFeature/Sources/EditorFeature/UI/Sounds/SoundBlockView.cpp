/*
 * Paints one sound block in layers: ground, bars, edge, level line and, when shown, the level
 * label. The geometry methods work from the block's own fields, and painting uses the line and
 * label rectangles they give. When an exposed rectangle is given, ground and edge may be drawn
 * through a straight band instead of the whole rounded shape.
 */
#include "EditorFeature/UI/Sounds/SoundBlockView.h"

#include "EditorFeature/UI/TrackViews/TrackStraightBand.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppFont.h>
#include <DesignKit/KeptShapes.h>
#include <DesignKit/Painting.h>
#include <DesignKit/TextPainting.h>

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace EditorFeature {

using namespace DesignKit;

namespace {

QFont soundBlockLabelFont()
{
    return caps(8, QFont::DemiBold, 0.7);
}

double soundBlockLineThickness(const SoundBlockView& block)
{
    return block.isHeld || block.isOver ? 2 : 1.2;
}

} // namespace

QRectF SoundBlockView::line() const
{
    const double t = soundBlockLineThickness(*this);
    return {8, lineY - t / 2, std::max(2.0, width - 16), t};
}

QRectF SoundBlockView::band() const
{
    return {12, lineY - 5.5, std::max(2.0, width - 24), 11};
}

// Above the line while there is room over it, else below.
QRectF SoundBlockView::label() const
{
    const double textWidth = DesignKit::textWidth(levelText, soundBlockLabelFont());
    // The label is 13 high: with lineY at 20 it spans 4 to 17, and at 13 it drops below, to 17 to
    // 30.
    const double y = lineY > 13 ? lineY - 16 : lineY + 4;
    return {near + 12, y, std::ceil(textWidth) + 10, 13};
}

void SoundBlockView::paint(QPainter& painter) const
{
    paint(painter, QRectF());
}

void SoundBlockView::paint(QPainter& painter, const QRectF& exposed) const
{
    const QRectF box(0, 0, width, height);
    // An empty rectangle means no band, so the full shapes are drawn; the overload without a
    // rectangle relies on this.
    const std::optional<EditorFeature::TrackStraightBand> band =
        exposed.isEmpty() ? std::nullopt : EditorFeature::TrackStraightBand::of(painter, box, radius, exposed);
    const QColor ground = AppColor::withOpacity(AppColor::ink(), isPicked ? 0.2 : 0.1);
    if (band) band->fill(painter, ground);
    else fillRoundedKept(painter, box, radius, ground);

    if (!bars.empty() && far > near) {
        // Bar by bar: Qt fills one path of hundreds of bars some seventy times slower than the bars one at a time.
        painter.save();
        // Set between save and restore, so the hint does not leak into what the caller paints
        // next.
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor barColour = isMuted ? AppColor::withOpacity(AppColor::faint(), 0.6)
                                         : AppColor::withOpacity(AppColor::ink(), 0.75);
        for (const FoundationKit::Rect& bar : bars)
            painter.fillRect(QRectF(near + bar.x(), bar.y(), bar.width(), bar.height()), barColour);
        painter.restore();
    }

    // A picked block takes the thicker full outline whether or not there is a band. Otherwise the
    // band tries first, and the kept outline steps in when there is none or it returns false.
    if (isPicked) strokeRoundedInside(painter, box, radius, AppColor::ink(), 1.5);
    else if (const QColor edge = AppColor::withOpacity(AppColor::ink(), 0.45); !band || !band->strokeInside(painter, edge, 1))
        strokeRoundedInsideKept(painter, box, radius, edge);

    QColor lineColour = isHeld || isOver ? AppColor::ink() : AppColor::withOpacity(AppColor::ink(), 0.85);
    // Comes last so that muted wins over held and hovered; the thickness still shows those.
    if (isMuted) lineColour = AppColor::faint();
    painter.fillRect(line(), lineColour);

    if (showsLabel()) {
        const QRectF capsule = label();
        fillCapsule(painter, capsule, AppColor::ink());
        drawCentredText(painter, capsule, levelText, soundBlockLabelFont(), AppColor::canvas());
    }
}

} // namespace EditorFeature
