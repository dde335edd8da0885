/*
 * Paints one name cell by hand: a symbol, then a title that is scaled down and, failing that,
 * elided to the room the accessory leaves. The accessory is a real child widget, placed on resize.
 * The constructor and showName() store the values and recolour the palette; painting takes the
 * same colour from ink(). The fit is worked out again on each paint from the current width, so no
 * cached value can go stale.
 */
#include "EditorFeature/UI/TrackViews/TrackNameView.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/Symbols.h>
#include <DesignKit/TextPainting.h>

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace EditorFeature {

namespace {

QFont titleFont(double scale)
{
    // Scaling works on the point size, so the style has to give a font sized in points.
    QFont font = DesignKit::textStyle(DesignKit::AppTextStyle::label);
    if (scale != 1) font.setPointSizeF(font.pointSizeF() * scale);
    return font;
}

} // namespace

TrackNameView::TrackNameView(QString symbol, QString title, bool isDimmed, QWidget* accessory, QWidget* parent)
    : QWidget(parent), symbol_(std::move(symbol)), title_(std::move(title)), isDimmed_(isDimmed), accessory_(accessory)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // As a child the accessory moves with the cell and is deleted with it.
    if (accessory_) accessory_->setParent(this);
    tint();
}

void TrackNameView::showName(QString symbol, QString title, bool isDimmed)
{
    symbol_ = std::move(symbol);
    title_ = std::move(title);
    isDimmed_ = isDimmed;
    tint();
    update();
}

// The accessory takes the cell's colour unless it sets its own.
void TrackNameView::tint()
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, ink());
    palette.setColor(QPalette::ButtonText, ink());
    setPalette(palette);
}

QColor TrackNameView::ink() const
{
    return isDimmed_ ? DesignKit::AppColor::faint() : DesignKit::AppColor::secondary();
}

TrackNameView::Fitted TrackNameView::fitted(const QString& title, double width)
{
    const double natural = DesignKit::textWidth(title, titleFont(1));
    if (natural <= width) return {1, title};
    // Letters do not narrow quite in proportion: step down until the title fits or the least scale is reached.
    double scale = std::max(leastScale, width / std::max(1.0, natural));
    // A title 100 wide in a width of 90 starts at 0.9 and, if it still measures too wide, tries
    // 0.89, 0.88 and so on. In a width of 60 it starts at 0.85, the loop is skipped and the text
    // is elided below.
    while (scale > leastScale && DesignKit::textWidth(title, titleFont(scale)) > width)
        scale = std::max(leastScale, scale - 0.01);
    const QFont font = titleFont(scale);
    if (DesignKit::textWidth(title, font) <= width) return {scale, title};
    return {scale, QFontMetricsF(font).elidedText(title, Qt::ElideRight, std::max(0.0, width))};
}

QRectF TrackNameView::titleRect() const
{
    const double left = leading + symbolWidth + spacing;
    double right = width() - trailing;
    // isHidden() is true only for an accessory hidden itself, so its room is also kept while the
    // cell is not yet on screen.
    if (accessory_ && !accessory_->isHidden()) right = accessory_->x() - spacing;
    return QRectF(left, 0, std::max(0.0, right - left), height());
}

QSize TrackNameView::sizeHint() const
{
    const double accessoryWidth = accessory_ ? accessorySize().width() + spacing : 0;
    const double title = DesignKit::textWidth(title_, titleFont(1));
    return QSize(int(std::ceil(leading + symbolWidth + spacing + title + accessoryWidth + trailing)), 36);
}

void TrackNameView::resizeEvent(QResizeEvent*)
{
    placeAccessory();
}

// A fixed-size accessory may give no size hint.
QSize TrackNameView::accessorySize() const
{
    // A missing hint is (-1, -1), which the minimum size raises. Callers check accessory_ for null
    // first.
    return accessory_->sizeHint().expandedTo(accessory_->minimumSize()).boundedTo(accessory_->maximumSize());
}

void TrackNameView::placeAccessory()
{
    if (!accessory_) return;
    const QSize size = accessorySize();
    accessory_->setGeometry(int(width() - trailing) - size.width(), (height() - size.height()) / 2, size.width(),
                            size.height());
}

void TrackNameView::paintEvent(QPaintEvent*)
{
    const QColor ink = this->ink();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    DesignKit::Symbols::paint(painter, QRectF(leading, 0, symbolWidth, height()), symbol_, symbolSize, ink);

    const QRectF room = titleRect();
    const Fitted fit = fitted(title_, room.width());
    const QFont font = titleFont(fit.scale);
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(ink);
    // Plain text: a name is never read as markup.
    const double baseline = room.center().y() + metrics.capHeight() / 2;
    // The point is the baseline: in a cell 36 high with capitals of 8 it lies at 18 + 4 = 22, so
    // the capitals fill 14 to 22.
    painter.drawText(QPointF(room.x(), baseline), fit.text);
}

} // namespace EditorFeature
