/*
 * Holds the look of the text styles in one table and builds fonts from it. The small getters each
 * read one column, and the font builders use them to pick the face, size and weight. A widget gets
 * its font through the same path as a caller that paints text itself, so both look alike.
 */
#include "DesignKit/AppTextStyle.h"

#include "DesignKit/AppFont.h"

#include <QWidget>

namespace DesignKit {

namespace {
struct StyleRow {
    double size;
    QFont::Weight weight;
    bool caps;
    bool monospaced;
};

const StyleRow& row(AppTextStyle style)
{
    // Rows are found by the enumerator's position, so they must stay in the order of AppTextStyle.
    static const StyleRow rows[] = {
        {9.5, QFont::Medium, true, true},     // label
        {10, QFont::DemiBold, true, true},    // title
        {8.5, QFont::DemiBold, true, true},   // tag
        {10.5, QFont::DemiBold, true, true},  // strong
        {14, QFont::DemiBold, false, false},  // headline
        {12, QFont::Normal, false, false},    // field
        {12, QFont::Normal, false, false},    // body
        {11, QFont::Normal, false, false},    // detail
        {9.5, QFont::Normal, false, true},    // small
    };
    return rows[static_cast<int>(style)];
}
} // namespace

double size(AppTextStyle style) { return row(style).size; }
QFont::Weight weight(AppTextStyle style) { return row(style).weight; }
bool isCaps(AppTextStyle style) { return row(style).caps; }
bool isMonospaced(AppTextStyle style) { return row(style).monospaced; }

QFont font(AppTextStyle style)
{
    return isMonospaced(style) ? appMono(size(style), weight(style)) : appSans(size(style), weight(style));
}

QFont textStyle(AppTextStyle style, std::optional<QFont::Weight> override)
{
    // Only the weight can be overridden: label with DemiBold stays 9.5 pt, monospaced and in
    // capitals.
    QFont::Weight w = override.value_or(weight(style));
    QFont result = isMonospaced(style) ? appMono(size(style), w) : appSans(size(style), w);
    if (isCaps(style)) {
        // The font draws the capitals, so the text itself keeps its own case.
        result.setCapitalization(QFont::AllUppercase);
        result.setLetterSpacing(QFont::AbsoluteSpacing, AppFont::capsTracking);
    }
    return result;
}

void setTextStyle(QWidget* widget, AppTextStyle style, std::optional<QFont::Weight> override)
{
    widget->setFont(textStyle(style, override));
}

} // namespace DesignKit
