/*
 * Paints a source card from its view model: picture or symbol on top, then title and detail, with
 * a frame that shows the choice. pictureArea and fittedPicture hold the geometry that painting
 * uses, and heightForWidth adds up the same rows that paintEvent steps through, so the two must
 * change together. An area given as fractions is turned into card coordinates only while painting,
 * after the picture has been fitted.
 */
#include "RecordingFeature/UI/Sources/SourceCardView.h"

#include "RecordingFeature/UI/Common/FittedText.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppRadius.h>
#include <DesignKit/AppSpacing.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/Painting.h>
#include <DesignKit/Symbols.h>

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace RecordingFeature {

using namespace DesignKit;

namespace {

const double sourceCardViewPadding = rawValue(AppSpacing::lg);
constexpr double gap = 8;

QFont sourceCardViewTitleFont()
{
    return textStyle(AppTextStyle::body, QFont::Medium);
}

QFont detailFont()
{
    return textStyle(AppTextStyle::label);
}

// Rounded up to whole pixels, so a font height of 16.3 takes a row of 17 both in heightForWidth
// and in paintEvent.
double lineHeight(const QFont& font)
{
    return std::ceil(QFontMetricsF(font).height());
}

// A drawn area over the picture it was drawn on (`picture`, where the fitted picture lies): everything else
// dimmed, the area left clear and ringed with dots.
void paintAreaMark(QPainter& painter, const QRectF& picture, const FoundationKit::Rect& area)
{
    // Fractions are scaled by the fitted picture, then moved to its corner. With a picture at (12,
    // 10) of 160 by 90, an area of (0.25, 0.5, 0.5, 0.25) is marked at (52, 55) with a size of 80
    // by 22.5.
    const QRectF marked(picture.x() + area.x() * picture.width(), picture.y() + area.y() * picture.height(),
                        area.width() * picture.width(), area.height() * picture.height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shade;
    // Under the odd-even rule a point inside both rectangles is counted twice and stays unfilled,
    // which leaves the hole over the marked area.
    shade.setFillRule(Qt::OddEvenFill);
    shade.addRect(picture);
    shade.addRect(marked);
    painter.fillPath(shade, AppColor::withOpacity(AppColor::shade(), 0.55));
    // Dashes of almost nothing with round caps draw a row of dots; Qt takes the pattern in pen widths.
    const double width = 1.4;
    QPen dots(AppColor::light(), width, Qt::CustomDashLine, Qt::RoundCap, Qt::MiterJoin);
    dots.setMiterLimit(10);
    // Divided by the pen width because the pattern is in its units: 4 / 1.4 is about 2.86 widths,
    // which is a gap of 4 pixels on screen.
    dots.setDashPattern({0.01 / width, 4 / width});
    dots.setDashOffset(0);
    painter.setPen(dots);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(marked);
    painter.restore();
}

} // namespace

SourceCardView::SourceCardView(SourceCardViewModel card, QWidget* parent) : QAbstractButton(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    // Needed before setCard, whose setChecked has no effect on a button that is not checkable.
    // Clicks do not toggle it, since nextCheckState is empty.
    setCheckable(true);
    setCard(std::move(card));
}

void SourceCardView::setCard(SourceCardViewModel card)
{
    card_ = std::move(card);
    setText(QString::fromStdString(card_.title));
    setAccessibleName(QString::fromStdString(card_.title + ", " + card_.detail));
    setChecked(card_.isChosen);
    updateGeometry();
    update();
}

// The height is fixed and only the width follows the card; a card narrower than its two paddings
// gets width 0.
QRectF SourceCardView::pictureArea() const
{
    return QRectF(sourceCardViewPadding, sourceCardViewPadding, std::max(0.0, width() - 2 * sourceCardViewPadding), pictureHeight);
}

// Scales the picture up or down to the largest size that fits with its proportions kept, then
// centres it. A 1920 by 1080 picture in an area of 186 by 128 becomes 186 by about 104.6, with
// about 11.7 left free above and below.
QRectF SourceCardView::fittedPicture() const
{
    if (!card_.picture || card_.picture->isNull()) return {};
    const QRectF area = pictureArea();
    const QSizeF size = QSizeF(card_.picture->size()).scaled(area.size(), Qt::KeepAspectRatio);
    return QRectF(area.center().x() - size.width() / 2, area.center().y() - size.height() / 2, size.width(),
                  size.height());
}

// Shortening in the middle keeps both the start and the end of a long title readable. paintEvent
// draws this very string.
QString SourceCardView::shownTitle() const
{
    return FittedText::fit(QString::fromStdString(card_.title), sourceCardViewTitleFont(), pictureArea().width(), Qt::ElideMiddle, 1)
        .text;
}

// The width is ignored because title and detail take one line each at any width. Rows of 17 and 14
// make 128 + 8 + 17 + 8 + 14 = 175 plus the two paddings.
int SourceCardView::heightForWidth(int) const
{
    return int(2 * sourceCardViewPadding + pictureHeight + gap + lineHeight(sourceCardViewTitleFont()) + gap + lineHeight(detailFont()));
}

QSize SourceCardView::sizeHint() const
{
    return {210, heightForWidth(210)};
}

QSize SourceCardView::minimumSizeHint() const
{
    return {0, heightForWidth(0)};
}

void SourceCardView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    const double radius = rawValue(AppRadius::card);
    fillRounded(painter, bounds, radius, AppColor::raised());

    const QRectF area = pictureArea();
    painter.save();
    clipRounded(painter, area, AppRadius::track);
    painter.fillRect(area, AppColor::canvas());
    // A non-empty rectangle also proves that a picture exists, so the pointer can be dereferenced
    // below. A missing or null picture falls through to the symbol.
    if (const QRectF picture = fittedPicture(); !picture.isEmpty()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(picture, *card_.picture);
        if (card_.area) paintAreaMark(painter, picture, *card_.area);
    } else {
        Symbols::paint(painter, area, QString::fromStdString(card_.symbol), 30, AppColor::faint());
    }
    // Drops the clip to the picture area; with it still set, the title and detail below would not
    // appear.
    painter.restore();

    double top = area.bottom() + gap;
    const double titleHeight = lineHeight(sourceCardViewTitleFont());
    painter.setFont(sourceCardViewTitleFont());
    painter.setPen(AppColor::ink());
    painter.drawText(QRectF(sourceCardViewPadding, top, area.width(), titleHeight), Qt::AlignLeft | Qt::AlignVCenter, shownTitle());
    top += titleHeight + gap;
    const auto detail =
        FittedText::fit(QString::fromStdString(card_.detail), detailFont(), area.width(), Qt::ElideRight, 1);
    painter.setFont(detail.font);
    painter.setPen(card_.isChosen ? AppColor::secondary() : AppColor::faint());
    painter.drawText(QRectF(sourceCardViewPadding, top, area.width(), lineHeight(detailFont())), Qt::AlignLeft | Qt::AlignVCenter,
                     detail.text);

    strokeRoundedInside(painter, bounds, radius, card_.isChosen ? AppColor::ink() : AppColor::line(),
                        card_.isChosen ? 1.5 : 1);
}

} // namespace RecordingFeature
