#pragma once

#include <QPainterPath>
#include <QWidget>

namespace DesignKit {

// The window's ground: AppColor::canvas with a grid of faint dots, 1.2 pt across, every `pitch` points.
// Put it behind a window's content (as the central widget's backdrop or with paint()).
class DotGround : public QWidget {
    Q_OBJECT
public:
    explicit DotGround(double pitch = 14, QWidget* parent = nullptr);
    double pitch() const { return pitch_; }

    // The dots of an area as one path; none for a pitch that is not positive.
    static QPainterPath dotsPath(const QSizeF& area, double pitch);
    // Paints the ground into a rectangle of any widget.
    static void paint(QPainter& painter, const QRectF& rect, double pitch = 14);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double pitch_;
};

} // namespace DesignKit
