/*
 * Paints the heading and the key lines from top to bottom, and works out the size they need from
 * the same fonts and constants. `sizeHint` and `paintEvent` step through the lines in the same
 * way, so a change to the spacing in one must be made in the other.
 */
#include "EditorFeature/UI/TrackViews/KeysHelpView.h"

#include "EditorFeature/EditorStrings.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/Painting.h>
#include <DesignKit/TextPainting.h>

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace EditorFeature {

namespace {

QFont keyFont()
{
    return DesignKit::textStyle(DesignKit::AppTextStyle::body, QFont::Medium);
}

QFont doesFont()
{
    return DesignKit::textStyle(DesignKit::AppTextStyle::body);
}

QFont headingFont()
{
    return DesignKit::textStyle(DesignKit::AppTextStyle::strong);
}

QString heading()
{
    return QString::fromUtf8(EditorStrings::Layout::keysHeading.data(), qsizetype(EditorStrings::Layout::keysHeading.size()));
}

} // namespace

KeysHelpView::KeysHelpView(std::vector<KeyLineViewModel> keys, QWidget* parent) : QWidget(parent), keys_(std::move(keys))
{
    // Fixed both ways, so a layout keeps the view at its size hint.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void KeysHelpView::showKeys(std::vector<KeyLineViewModel> keys)
{
    keys_ = std::move(keys);
    // New keys can change the size hint, so the layout must ask again; `update` alone would only
    // repaint at the old size.
    updateGeometry();
    update();
}

double KeysHelpView::chipWidthOf(const KeyLineViewModel& line) const
{
    // A key text 50 points wide needs 64 with its padding and gets the minimum of 74; one of 70
    // gets 84.
    return std::max(chipWidth, DesignKit::textWidth(QString::fromStdString(line.key), keyFont()) + 2 * chipPadding);
}

double KeysHelpView::headingHeight() const
{
    return QFontMetricsF(headingFont()).height();
}

QSize KeysHelpView::sizeHint() const
{
    // Starting from the heading keeps it fully visible when there are no keys or only short ones.
    double width = DesignKit::textWidth(heading(), headingFont());
    double height = headingHeight();
    for (const KeyLineViewModel& line : keys_) {
        width = std::max(width, chipWidthOf(line) + lineSpacing +
                                    DesignKit::textWidth(QString::fromStdString(line.does), doesFont()));
        // Three keys add 3 * (9 + 22) = 93 points below the heading.
        height += itemSpacing + chipHeight;
    }
    // Rounded up, since cutting off a fraction could clip the last line.
    return QSize(int(std::ceil(width)), int(std::ceil(height)));
}

void KeysHelpView::paintEvent(QPaintEvent*)
{
    using namespace DesignKit;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont head = headingFont();
    painter.setFont(head);
    painter.setPen(AppColor::ink());
    // Text is drawn from its baseline, so the ascent puts its top at 0.
    painter.drawText(QPointF(0, QFontMetricsF(head).ascent()), heading());

    double y = headingHeight();
    for (const KeyLineViewModel& line : keys_) {
        y += itemSpacing;
        const QRectF chip(0, y, chipWidthOf(line), chipHeight);
        strokeRoundedInside(painter, chip, chipRadius, AppColor::line());
        drawCentredText(painter, chip, QString::fromStdString(line.key), keyFont(), AppColor::ink());
        const QFont font = doesFont();
        painter.setFont(font);
        painter.setPen(AppColor::secondary());
        const QFontMetricsF metrics(font);
        // Half a capital's height below the chip's centre, so capitals stand centred beside the
        // key.
        painter.drawText(QPointF(chip.right() + lineSpacing, chip.center().y() + metrics.capHeight() / 2),
                         QString::fromStdString(line.does));
        y += chipHeight;
    }
}

} // namespace EditorFeature
