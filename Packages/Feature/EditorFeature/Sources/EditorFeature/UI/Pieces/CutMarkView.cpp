/*
 * Measures and paints one cut mark in its own coordinates. size() and paint() share the same
 * constants and the same cached label width, so the content fits the capsule it is centred in; a
 * change to the padding or gap has to go through both. Picking a mark swaps its ground and glyph
 * colours but not its size.
 */
#include "EditorFeature/UI/Pieces/CutMarkView.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/Painting.h>
#include <DesignKit/Symbols.h>
#include <DesignKit/TextPainting.h>

#include <QPainter>

#include <algorithm>
#include <unordered_map>

namespace EditorFeature {

namespace {

constexpr double cutMarkSymbol = 8;
constexpr double cutMarkGap = 3;
constexpr double cutMarkPadding = 4;

// Marks are measured on every lay-out and most labels repeat: each label's width is measured once.
double cutMarkLabelWidth(const std::string& label)
{
    // One cache per thread, so it needs no lock. The label is the whole key, which holds only
    // while every label uses the same text style.
    thread_local std::unordered_map<std::string, double> widths;
    const auto found = widths.find(label);
    if (found != widths.end()) return found->second;
    // Dropped whole at 512 labels to bound the memory; labels still in use are simply measured
    // again.
    if (widths.size() >= 512) widths.clear();
    const double width = DesignKit::textWidth(QString::fromStdString(label),
                                              DesignKit::textStyle(DesignKit::AppTextStyle::tag));
    widths.emplace(label, width);
    return width;
}

} // namespace

QSizeF CutMarkView::size() const
{
    if (!gapLabel) return {least, least};
    const double label = cutMarkLabelWidth(*gapLabel);
    // A label 20 wide gives 4 + 8 + 3 + 20 + 4 = 39 across; the height stays 17.
    return {std::max(least, cutMarkPadding + cutMarkSymbol + cutMarkGap + label + cutMarkPadding), least};
}

void CutMarkView::paint(QPainter& painter) const
{
    using namespace DesignKit;
    const QSizeF whole = size();
    const QRectF capsule(QPointF(0, 0), whole);
    painter.setRenderHint(QPainter::Antialiasing);
    fillCapsule(painter, capsule, isPicked ? AppColor::ink() : AppColor::canvas());
    strokeCapsuleInside(painter, capsule, AppColor::withOpacity(AppColor::ink(), 0.85));

    const QColor glyphs = isPicked ? AppColor::canvas() : AppColor::ink();
    const QString label = gapLabel ? QString::fromStdString(*gapLabel) : QString();
    const QFont font = textStyle(AppTextStyle::tag);
    const double labelWidth = gapLabel ? cutMarkLabelWidth(*gapLabel) : 0;
    const double content = cutMarkSymbol + (gapLabel ? cutMarkGap + labelWidth : 0);
    // Centres symbol and label as one. At 39 wide the content is 8 + 3 + 20 = 31, so the symbol
    // starts at 4 and the label at 15; without a label the symbol starts at (17 - 8) / 2 = 4.5.
    const double left = (whole.width() - content) / 2;
    const double middle = whole.height() / 2;
    Symbols::paint(painter, QRectF(left, middle - cutMarkSymbol / 2, cutMarkSymbol, cutMarkSymbol),
                   QStringLiteral("scissors"), cutMarkSymbol, glyphs);
    if (gapLabel)
        drawCentredText(painter, QRectF(left + cutMarkSymbol + cutMarkGap, 0, labelWidth, whole.height()), label,
                        font, glyphs);
}

} // namespace EditorFeature
