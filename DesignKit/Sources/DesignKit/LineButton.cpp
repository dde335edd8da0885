/*
 * Draws a button as an outlined capsule holding a title and, if one is set, a symbol before it.
 * sizeHint() and paintEvent() both measure through titleFont() and leadingWidth(), so the room
 * asked for matches what is drawn; a change to one has to reach the other.
 */
#include "DesignKit/LineButton.h"

#include "DesignKit/AppColor.h"
#include "DesignKit/AppTextStyle.h"
#include "DesignKit/Painting.h"
#include "DesignKit/Symbols.h"
#include "DesignKit/TextPainting.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace DesignKit {

namespace {
constexpr double padding = 11;
}

LineButton::LineButton(const QString& title, LineButtonStyle style, QWidget* parent)
    : QAbstractButton(parent), style_(style)
{
    setText(title);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(title);
}

void LineButton::setLeadingSymbol(const QString& name, double size, double gap)
{
    symbol_ = name;
    // A negative size counts as 0, but the gap is taken as given.
    symbolSize_ = std::max(0.0, size);
    gap_ = gap;
    // The symbol adds to the width in sizeHint(), so the layout has to ask again; a repaint alone
    // would leave the old width.
    updateGeometry();
    update();
}

QFont LineButton::titleFont() const { return textStyle(AppTextStyle::title, QFont::Medium); }

QSize LineButton::sizeHint() const
{
    double width = textWidth(text(), titleFont()) + 2 * padding + leadingWidth();
    return {int(std::ceil(width)), int(std::ceil(style_.height))};
}

void LineButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (isDown()) painter.setOpacity(0.55);
    // The capsule keeps the style's height and is centred in a taller widget: 26 in 30 starts at y
    // = 2.
    QRectF bounds(0, (height() - style_.height) / 2, width(), style_.height);
    strokeCapsuleInside(painter, bounds, AppColor::line());
    const QColor color = isEnabled() ? AppColor::ink() : AppColor::faint();
    if (symbol_.isEmpty()) {
        drawCentredText(painter, bounds, text(), titleFont(), color);
    } else {
        // The symbol and the title are centred together.
        const double title = textWidth(text(), titleFont());
        // With width 100, symbol 12, gap 4 and title 40, the group is 56 wide: it starts at 22 and
        // the title at 38.
        const double left = bounds.center().x() - (leadingWidth() + title) / 2;
        painter.setRenderHint(QPainter::Antialiasing);
        Symbols::paint(painter, QRectF(left, bounds.center().y() - symbolSize_ / 2, symbolSize_, symbolSize_), symbol_,
                       symbolSize_, color);
        drawCentredText(painter, QRectF(left + leadingWidth(), bounds.top(), title, bounds.height()), text(),
                        titleFont(), color);
    }
    if (hasFocus()) drawFocusCapsule(painter, bounds);
}

// Corners outside the round ends don't take the click.
bool LineButton::hitButton(const QPoint& pos) const { return capsulePath(QRectF(rect())).contains(QPointF(pos)); }

} // namespace DesignKit
