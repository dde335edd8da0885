/*
 * Lays out and paints one tile from its view model, which setTile swaps in whole. Symbol, text and
 * radio mark share one horizontal scheme, and wholeWidth, kindTileTextWidth and paintEvent each
 * compute it, so a change to a gap or size has to be made in all three. Text that is too wide goes
 * through FittedText, in painting as in the shown-text accessors.
 */
#include "RecordingFeature/UI/Sources/KindTileView.h"

#include "RecordingFeature/UI/Common/FittedText.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppFont.h>
#include <DesignKit/AppSpacing.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/Painting.h>
#include <DesignKit/Symbols.h>

#include <DesignKit/TextPainting.h>

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace RecordingFeature {

using namespace DesignKit;

namespace {

// The size hints in the header repeat this height as a plain 62, so the two must change together.
constexpr double tileHeight = 62;
constexpr double radioSize = 13;
const double padding = rawValue(AppSpacing::xl);

QFont titleFont()
{
    return caps(11, QFont::DemiBold, AppFont::capsTracking);
}

} // namespace

KindTileView::KindTileView(KindTileViewModel tile, QWidget* parent) : QAbstractButton(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(int(tileHeight));
    setCursor(Qt::PointingHandCursor);
    // Checked only shows "chosen" to assistive technology; the model alone sets it.
    setCheckable(true);
    // Comes after setCheckable, because QAbstractButton ignores setChecked on a button that is not
    // checkable.
    setTile(std::move(tile));
}

void KindTileView::setTile(KindTileViewModel tile)
{
    tile_ = std::move(tile);
    setText(QString::fromStdString(tile_.title));
    setAccessibleName(QString::fromStdString(tile_.title + ", " + tile_.detail));
    // May emit toggled() but never clicked(), so a model update is not taken for a user's click.
    setChecked(tile_.isChosen);
    update();
}

// Adds up the row from left to right: padding, symbol 30, gap 12, text, gap 12, radio 13, padding.
// The wider of the two lines decides, with the title measured in capitals. A text 100 wide needs
// 167 plus both paddings; rounding up keeps a fraction of a pixel from shortening it.
double KindTileView::wholeWidth(const KindTileViewModel& tile)
{
    const QString title = QString::fromStdString(tile.title).toUpper();
    const double text = std::max(DesignKit::textWidth(title, titleFont()),
                                 DesignKit::textWidth(QString::fromStdString(tile.detail), textStyle(AppTextStyle::detail)));
    return std::ceil(padding + 30 + 12 + text + 12 + radioSize + padding);
}

namespace {

// The inverse of wholeWidth: what remains for text once the fixed parts are taken off, so 167 plus
// both paddings gives 100 again. A tile narrower than its fixed parts gives 0, not a negative
// width.
double kindTileTextWidth(double width)
{
    return std::max(0.0, width - padding - radioSize - 12 - (padding + 30 + 12));
}

} // namespace

// Fits with the same font, width, elision and 0.8 as paintEvent, so that the answer matches what
// is drawn.
QString KindTileView::shownTitle() const
{
    return FittedText::fit(QString::fromStdString(tile_.title), titleFont(), kindTileTextWidth(width()), Qt::ElideRight,
                           0.8)
        .text;
}

QString KindTileView::shownDetail() const
{
    return FittedText::fit(QString::fromStdString(tile_.detail), textStyle(AppTextStyle::detail),
                           kindTileTextWidth(width()), Qt::ElideRight, 0.8)
        .text;
}

void KindTileView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool chosen = tile_.isChosen;
    const QRectF bounds(rect());
    fillRounded(painter, bounds, rawValue(AppRadius::card),
                chosen ? AppColor::withOpacity(AppColor::ink(), 0.1) : AppColor::raised());
    strokeRoundedInside(painter, bounds, rawValue(AppRadius::card), chosen ? AppColor::ink() : AppColor::line(),
                        chosen ? 1.5 : 1);

    const QColor& content = chosen ? AppColor::ink() : AppColor::secondary();
    double x = padding;
    const double middle = bounds.height() / 2;
    Symbols::paint(painter, QRectF(x, middle - 15, 30, 30), QString::fromStdString(tile_.symbol), 21, content);
    x += 30 + 12;

    // The radio mark is placed from the right edge and the text takes what lies between, so only
    // the text gives way when the tile narrows.
    const double radioLeft = bounds.width() - padding - radioSize;
    const double textWidth = std::max(0.0, radioLeft - 12 - x);
    const auto title = FittedText::fit(QString::fromStdString(tile_.title), titleFont(), textWidth, Qt::ElideRight, 0.8);
    const auto detail = FittedText::fit(QString::fromStdString(tile_.detail), textStyle(AppTextStyle::detail),
                                        textWidth, Qt::ElideRight, 0.8);
    const double titleHeight = QFontMetricsF(title.font).height();
    const double detailHeight = QFontMetricsF(detail.font).height();
    // Centres both lines and their gap of 5 as one block. With heights 14 and 13 the block is 32
    // high, so in a tile of 62 it starts at 31 - 16 = 15.
    const double top = middle - (titleHeight + 5 + detailHeight) / 2;
    painter.setPen(content);
    painter.setFont(title.font);
    painter.drawText(QRectF(x, top, textWidth, titleHeight), Qt::AlignLeft | Qt::AlignVCenter, title.text);
    painter.setPen(chosen ? AppColor::secondary() : AppColor::note());
    painter.setFont(detail.font);
    painter.drawText(QRectF(x, top + titleHeight + 5, textWidth, detailHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     detail.text);

    const QRectF radio(radioLeft, middle - radioSize / 2, radioSize, radioSize);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(chosen ? AppColor::ink() : AppColor::faint(), 1));
    // A pen 1 wide straddles its outline, so pulling the circle in by half a pixel keeps the whole
    // ring inside the 13 by 13 box.
    painter.drawEllipse(radio.adjusted(0.5, 0.5, -0.5, -0.5));
    if (chosen) {
        const double inset = rawValue(AppSpacing::xxs);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColor::ink());
        painter.drawEllipse(radio.adjusted(inset, inset, -inset, -inset));
    }
}

} // namespace RecordingFeature
