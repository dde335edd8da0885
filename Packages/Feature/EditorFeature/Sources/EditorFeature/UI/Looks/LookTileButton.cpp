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

    QFont font = titleFont();
    const double room = std::max(tile.width() - 6, 1.0);
    const double wide = textWidth(text(), font);
    if (wide > room) font.setPointSizeF(font.pointSizeF() * std::max(0.8, room / wide));
    const QFontMetricsF metrics(font);
    const double titleHeight = metrics.height();
    const double top = (tile.height() - lookTileSymbolSize - lookTileGap - titleHeight) / 2;
    const QRectF symbolBox(tile.center().x() - lookTileSymbolSize / 2, top, lookTileSymbolSize, lookTileSymbolSize);
    Symbols::paint(painter, symbolBox, symbol_, lookTileSymbolSize, foreground);
    const QRectF titleBox(3, top + lookTileSymbolSize + lookTileGap, tile.width() - 6, titleHeight);
    painter.save();
    painter.setClipRect(titleBox);
    drawCentredText(painter, titleBox, text(), font, foreground);
    painter.restore();
    if (hasFocus()) drawFocusRing(painter, tile, cornerRadius);
}

bool LookTileButton::hitButton(const QPoint& pos) const
{
    return roundedPath(QRectF(rect()), cornerRadius).contains(QPointF(pos));
}

} // namespace EditorFeature
