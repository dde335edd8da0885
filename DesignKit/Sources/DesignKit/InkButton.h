#pragma once

#include "DesignKit/AppColor.h"
#include "DesignKit/AppControlHeight.h"

#include <QAbstractButton>

namespace DesignKit {

// The look of a main action: a filled capsule with dark capitals.
struct InkButtonStyle {
    QColor tint = AppColor::ink();
    double height = 30;

    InkButtonStyle() = default;
    InkButtonStyle(const QColor& tint, double height) : tint(tint), height(height) {}
    InkButtonStyle(const QColor& tint, AppControlHeight height) : tint(tint), height(rawValue(height)) {}

    static double fontSize(double height) { return height > 34 ? 11.5 : 10.5; }
    static double horizontalPadding(double height) { return height > 34 ? 22 : height < 28 ? 13 : 18; }
};

// A button drawn in InkButtonStyle: tint fill while enabled, AppColor::faint when disabled, 0.7 opacity while
// pressed; no hover look and no animation.
class InkButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit InkButton(const QString& title, InkButtonStyle style = {}, QWidget* parent = nullptr);

    const InkButtonStyle& style() const { return style_; }
    void setStyle(const InkButtonStyle& style);
    // A canvas-coloured dot of that diameter before the title, `gap` from it; 0 for none.
    double leadingDot() const { return leadingDot_; }
    void setLeadingDot(double diameter, double gap = 7);
    // A symbol of that size before the title, `gap` from it, in the title's colour; it replaces a dot.
    const QString& leadingSymbol() const { return symbol_; }
    void setLeadingSymbol(const QString& name, double size, double gap);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QFont titleFont() const;
    // The width of what comes before the title, gap included.
    double leadingWidth() const;

    InkButtonStyle style_;
    double leadingDot_ = 0;
    QString symbol_;
    double symbolSize_ = 0;
    double gap_ = 7;
};

} // namespace DesignKit
