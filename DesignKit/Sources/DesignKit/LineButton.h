#pragma once

#include "DesignKit/AppControlHeight.h"

#include <QAbstractButton>

namespace DesignKit {

// The look of a secondary action: an outlined capsule with ink capitals.
struct LineButtonStyle {
    double height = 26;

    LineButtonStyle() = default;
    explicit LineButtonStyle(double height) : height(height) {}
    explicit LineButtonStyle(AppControlHeight height) : height(rawValue(height)) {}
};

// A button drawn in LineButtonStyle: ink letters (faint when disabled) in a line-coloured outline that keeps its
// colour when disabled; 0.55 opacity while pressed; the empty inside answers to clicks.
class LineButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit LineButton(const QString& title, LineButtonStyle style = {}, QWidget* parent = nullptr);

    const LineButtonStyle& style() const { return style_; }
    // A symbol of that size before the title, `gap` from it, in the title's colour.
    const QString& leadingSymbol() const { return symbol_; }
    void setLeadingSymbol(const QString& name, double size, double gap);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QFont titleFont() const;
    double leadingWidth() const { return symbol_.isEmpty() ? 0 : symbolSize_ + gap_; }

    LineButtonStyle style_;
    QString symbol_;
    double symbolSize_ = 0;
    double gap_ = 0;
};

} // namespace DesignKit
