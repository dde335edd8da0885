#pragma once

#include <FoundationKit/EnumText.h>

#include <QFont>

#include <array>
#include <optional>

class QWidget;

namespace DesignKit {

// The nine text styles. The first four are capitals in the monospaced face.
enum class AppTextStyle { label, title, tag, strong, headline, field, body, detail, small };

constexpr std::array<AppTextStyle, 9> allCases(FoundationKit::EnumTag<AppTextStyle>)
{
    using enum AppTextStyle;
    return {label, title, tag, strong, headline, field, body, detail, small};
}

double size(AppTextStyle style);
QFont::Weight weight(AppTextStyle style);
bool isCaps(AppTextStyle style);
bool isMonospaced(AppTextStyle style);

// The style's face at its size and weight, without capitals or tracking.
QFont font(AppTextStyle style);

// The whole style: the font with the weight (or the override), plus capitals and tracking for capital styles.
QFont textStyle(AppTextStyle style, std::optional<QFont::Weight> weight = std::nullopt);

// Gives a widget the style's font.
void setTextStyle(QWidget* widget, AppTextStyle style, std::optional<QFont::Weight> weight = std::nullopt);

} // namespace DesignKit
