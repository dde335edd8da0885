#pragma once

#include "DesignKit/DotFont.h"
#include "DesignKit/RawValue.h"

#include <QColor>
#include <QPainterPath>
#include <QWidget>

#include <array>

namespace DesignKit {

// A text set in the dot-matrix font: one filled circle per dot on a square pitch. Its size is fixed by the
// text: pitch × columns wide and pitch × 9 tall (the accent rows are always reserved).
class DotText : public QWidget {
    Q_OBJECT
public:
    // Dot pitches in points.
    enum class Size { panel, screen, countdown };

    DotText(const QString& text, Size size, const QColor& color = QColor(), QWidget* parent = nullptr);
    DotText(const QString& text, double pitch, const QColor& color = QColor(), QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    double pitch() const { return pitch_; }
    const QColor& color() const { return color_; }
    void setText(const QString& text);
    void setColor(const QColor& color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The dots of a text as one path, its top-left corner at the origin; drawn with one fill.
    static QPainterPath dotsPath(const QString& text, double pitch);
    // The exact size a text takes at a pitch.
    static QSizeF layoutSize(const QString& text, double pitch);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refit();

    QString text_;
    double pitch_;
    QColor color_;
};

constexpr std::array<DotText::Size, 3> allCases(FoundationKit::EnumTag<DotText::Size>)
{
    return {DotText::Size::panel, DotText::Size::screen, DotText::Size::countdown};
}

constexpr double rawValue(DotText::Size size)
{
    constexpr double values[] = {2.4, 3, 9};
    return values[static_cast<int>(size)];
}

} // namespace DesignKit
