#pragma once

#include <QWidget>

namespace DesignKit {

// The icon at 32 × 32 points, for the header bar. The plate itself is about 26 pt across; the rest is its
// shadow and margin.
class BrandMark : public QWidget {
    Q_OBJECT
public:
    explicit BrandMark(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace DesignKit
