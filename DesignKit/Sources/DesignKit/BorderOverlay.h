#pragma once

#include <QColor>
#include <QWidget>

namespace DesignKit {

// A 1 pt border stroked inside the edge of its parent's rounded shape, lying over the parent's content and
// letting every click through. Containers whose border is drawn over their content keep one as a child.
class BorderOverlay : public QWidget {
    Q_OBJECT
public:
    // A negative radius draws a capsule.
    explicit BorderOverlay(double radius, QWidget* parent);
    void setColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double radius_;
    QColor color_;
};

} // namespace DesignKit
