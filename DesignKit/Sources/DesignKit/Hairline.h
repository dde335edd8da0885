#pragma once

#include <QWidget>

namespace DesignKit {

// A one-point separator line in AppColor::line, horizontal (1 pt tall, full width) or vertical.
class Hairline : public QWidget {
    Q_OBJECT
public:
    explicit Hairline(bool vertical = false, QWidget* parent = nullptr);
    bool isVertical() const { return vertical_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool vertical_;
};

} // namespace DesignKit
