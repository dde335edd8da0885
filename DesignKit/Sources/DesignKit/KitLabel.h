#pragma once

#include "DesignKit/AppTextStyle.h"

#include <QLabel>

#include <optional>

namespace DesignKit {

// A label in one of the kit's text styles and colours. Always plain text: names from outside are never read
// as markup.
class KitLabel : public QLabel {
    Q_OBJECT
public:
    KitLabel(const QString& text, AppTextStyle style, const QColor& color,
             std::optional<QFont::Weight> weight = std::nullopt, QWidget* parent = nullptr);

    void setColor(const QColor& color);
    void setStyle(AppTextStyle style, std::optional<QFont::Weight> weight = std::nullopt);
};

} // namespace DesignKit
