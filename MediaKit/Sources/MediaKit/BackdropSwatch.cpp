/*
 * Paints one selectable ground as a small button: the ground clipped to a rounded tile, then a
 * symbol if its picture is missing, with the border and the ring on top. The setters store a value
 * and ask for a repaint only when it differs, and paintEvent draws from the stored values alone.
 */
#include "MediaKit/BackdropSwatch.h"

#include "MediaKit/BackdropRenderer.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppRadius.h>
#include <DesignKit/Painting.h>
#include <DesignKit/Symbols.h>

#include <QPainter>

namespace MediaKit {

using namespace DesignKit;

namespace {

constexpr double pad = 3;
// With pad on both sides this makes 44 × 32, the size sizeHint() returns, so the two must change
// together.
const QRectF tile(pad, pad, 38, 26);

} // namespace

// A null images gets a store of its own, so paintEvent can dereference images_ unchecked.
BackdropSwatch::BackdropSwatch(RodeDid::Backdrop::Ground ground, std::optional<std::string> imagePath,
                               std::shared_ptr<CursorImages> images, bool chosen, QWidget* parent)
    : QAbstractButton(parent), ground_(ground), imagePath_(std::move(imagePath)),
      images_(images ? std::move(images) : std::make_shared<CursorImages>()), chosen_(chosen)
{
    setFixedSize(sizeHint());
    setFocusPolicy(Qt::NoFocus);
}

void BackdropSwatch::setChosen(bool chosen)
{
    if (chosen == chosen_) return;
    chosen_ = chosen;
    update();
}

void BackdropSwatch::setImagePath(std::optional<std::string> imagePath)
{
    if (imagePath == imagePath_) return;
    imagePath_ = std::move(imagePath);
    update();
}

void BackdropSwatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    {
        painter.save();
        // The clip is set before the translate because tile is in widget coordinates, while
        // ground() draws from (0, 0).
        painter.setClipPath(roundedPath(tile, AppRadius::marker));
        painter.translate(tile.topLeft());
        BackdropRenderer::ground(ground_, imagePath_, {tile.width(), tile.height()}, *images_, painter);
        painter.restore();
    }
    if (ground_ == RodeDid::Backdrop::Ground::image && !imagePath_)
        Symbols::paint(painter, tile, "photo", 11, AppColor::secondary());
    strokeRoundedInside(painter, tile, rawValue(AppRadius::marker), AppColor::line());
    if (chosen_) strokeRoundedInside(painter, QRectF(rect()), 7.5, AppColor::ink(), 1.5);
}

} // namespace MediaKit
