#pragma once

#include <QColor>
#include <QWidget>

namespace LibraryFeature {

// One symbol drawn at a size in one colour, in a box of a given width (its size when none is given). It takes
// no clicks.
class SymbolGlyph : public QWidget {
public:
    SymbolGlyph(const QString& name, double size, const QColor& color, double width = 0, QWidget* parent = nullptr);

    const QString& name() const { return name_; }
    void setName(const QString& name);
    void setColor(const QColor& color);
    const QColor& color() const { return color_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString name_;
    double size_;
    QColor color_;
    double width_;
};

} // namespace LibraryFeature
