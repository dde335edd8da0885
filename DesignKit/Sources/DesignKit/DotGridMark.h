#pragma once

#include <QWidget>

namespace DesignKit {

// A 3 × 3 mark of dots: a plus of five ink dots with four fainter corners, 13 × 13 pt.
class DotGridMark : public QWidget {
    Q_OBJECT
public:
    explicit DotGridMark(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace DesignKit
