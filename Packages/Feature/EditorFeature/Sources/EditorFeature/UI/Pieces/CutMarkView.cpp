#include "EditorFeature/UI/Pieces/CutMarkView.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/Painting.h>
#include <DesignKit/Symbols.h>
#include <DesignKit/TextPainting.h>

#include <QPainter>

#include <algorithm>

namespace EditorFeature {

namespace {

constexpr double cutMarkSymbol = 8;
constexpr double cutMarkGap = 3;
constexpr double cutMarkPadding = 4;

} // namespace

QSizeF CutMarkView::size() const
{
    if (!gapLabel) return {least, least};
    const double label = DesignKit::textWidth(QString::fromStdString(*gapLabel),
                                              DesignKit::textStyle(DesignKit::AppTextStyle::tag));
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
    const double labelWidth = gapLabel ? textWidth(label, font) : 0;
    const double content = cutMarkSymbol + (gapLabel ? cutMarkGap + labelWidth : 0);
    const double left = (whole.width() - content) / 2;
    const double middle = whole.height() / 2;
    Symbols::paint(painter, QRectF(left, middle - cutMarkSymbol / 2, cutMarkSymbol, cutMarkSymbol),
                   QStringLiteral("scissors"), cutMarkSymbol, glyphs);
    if (gapLabel)
        drawCentredText(painter, QRectF(left + cutMarkSymbol + cutMarkGap, 0, labelWidth, whole.height()), label,
                        font, glyphs);
}

} // namespace EditorFeature
