#pragma once

#include <QWidget>

namespace RecordingFeature {

// A step's number in a filled ink circle, 20 × 20; read as "Step 3" by assistive technology.
class StepNumber : public QWidget {
    Q_OBJECT
public:
    explicit StepNumber(int number, QWidget* parent = nullptr);
    int number() const { return number_; }
    QSize sizeHint() const override { return {20, 20}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int number_;
};

} // namespace RecordingFeature
