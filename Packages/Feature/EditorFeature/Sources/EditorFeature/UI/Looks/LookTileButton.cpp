#include "EditorFeature/UI/Looks/LookTileButton.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/Painting.h>
#include <DesignKit/Symbols.h>
#include <DesignKit/TextPainting.h>

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace EditorFeature {

using namespace DesignKit;

namespace {
// The symbol at the system font's size 12 fills about this square.
constexpr double lookTileSymbolSize = 14;
constexpr double lookTileGap = 4;
} // namespace

LookTileButton::LookTileButton(const QString& title, const QString& symbol, bool isChosen,
                               std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), symbol_(symbol), chosen_(isChosen), action_(std::move(action))
{
    setText(title);
    setAccessibleName(title);
    setFocusPolicy(Qt::TabFocus);
    // Tiles of a row share it equally, whatever their titles.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setMinimumWidth(10);
    setFixedHeight(int(tileHeight));
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (action_) action_();
    });
}

void LookTileButton::setTile(const QString& title, const QString& symbol, bool isChosen)
{
    if (title == text() && symbol == symbol_ && isChosen == chosen_) return;
    setText(title);
    setAccessibleName(title);
    symbol_ = symbol;
    chosen_ = isChosen;
    update();
}

QFont LookTileButton::titleFont() const
{
    return textStyle(AppTextStyle::tag, chosen_ ? QFont::DemiBold : QFont::Medium);
}

QSize LookTileButton::sizeHint() const
{
    const double width = textWidth(text(), textStyle(AppTextStyle::tag, QFont::DemiBold)) + 12;
    return {int(std::ceil(width)), int(tileHeight)};
}

// Tiles share a row; a long title shrinks before it is cut, so a tile may go narrower than its title.
QSize LookTileButton::minimumSizeHint() const
{
    return {int(std::ceil(sizeHint().width() * 0.8)), int(tileHeight)};
}

void LookTileButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF tile(rect());
    if (chosen_) {
        fillRounded(painter, tile, cornerRadius, AppColor::ink());
    } else {
        fillRounded(painter, tile, cornerRadius, AppColor::canvas());
        strokeRoundedInside(painter, tile, cornerRadius, AppColor::line());
    }
    const QColor& foreground = chosen_ ? AppColor::canvas() : AppColor::secondary();

    const Title title = fittedTitle(text(), titleFont(), tile.width() - 6);
    const QFontMetricsF metrics(title.font);
    // Capitals only: two lines need no room for descenders, only their cap heights and a gap.
    const double lineGap = 3;
    const double titleHeight =
        title.lines.size() > 1 ? 2 * metrics.capHeight() + lineGap : metrics.height();
    const double top = (tile.height() - lookTileSymbolSize - lookTileGap - titleHeight) / 2;
    const QRectF symbolBox(tile.center().x() - lookTileSymbolSize / 2, top, lookTileSymbolSize, lookTileSymbolSize);
    Symbols::paint(painter, symbolBox, symbol_, lookTileSymbolSize, foreground);
    const double titleTop = top + lookTileSymbolSize + lookTileGap;
    painter.save();
    painter.setClipRect(QRectF(3, titleTop, tile.width() - 6, titleHeight));
    if (title.lines.size() > 1) {
        for (int line = 0; line < 2; ++line) {
            const QRectF box(3, titleTop + line * (metrics.capHeight() + lineGap), tile.width() - 6, metrics.capHeight());
            drawCentredText(painter, box, title.lines[line], title.font, foreground);
        }
    } else {
        drawCentredText(painter, QRectF(3, titleTop, tile.width() - 6, titleHeight), title.lines.value(0), title.font,
                        foreground);
    }
    painter.restore();
    if (hasFocus()) drawFocusRing(painter, tile, cornerRadius);
}

// One line, shrinking to 0.8 of its size; a title of two words too wide for that takes two lines at the space
// nearest its middle, each shrinking alike; only then is it cut, with an ellipsis.
LookTileButton::Title LookTileButton::fittedTitle(const QString& title, const QFont& font, double width)
{
    const FittedLine one = fitLine(title, font, width, 0.8);
    if (one.isWhole()) return {one.font, {one.text}};
    qsizetype split = -1;
    for (qsizetype at = title.indexOf(' '); at >= 0; at = title.indexOf(' ', at + 1)) {
        if (split < 0 || std::abs(at - title.size() / 2) < std::abs(split - title.size() / 2)) split = at;
    }
    if (split < 0) return {one.font, {one.text}};
    const QString first = title.left(split).trimmed(), second = title.mid(split + 1).trimmed();
    const FittedLine top = fitLine(first, font, width, 0.8), bottom = fitLine(second, font, width, 0.8);
    const QFont& smaller = top.font.pointSizeF() <= bottom.font.pointSizeF() ? top.font : bottom.font;
    const FittedLine upper = fitLine(first, smaller, width, 1), lower = fitLine(second, smaller, width, 1);
    return {smaller, {upper.text, lower.text}};
}

LookTileButton::Title LookTileButton::shownTitle() const { return fittedTitle(text(), titleFont(), width() - 6); }

bool LookTileButton::hitButton(const QPoint& pos) const
{
    return roundedPath(QRectF(rect()), cornerRadius).contains(QPointF(pos));
}

} // namespace EditorFeature
