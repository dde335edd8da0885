#pragma once

#include <QWidget>

namespace CaptureKit {

// A still, smaller likeness of the stop bar for the screen that explains how a recording is stopped. It is a
// picture: it takes no clicks and is hidden from assistive technology.
class StopBarSample : public QWidget {
    Q_OBJECT
public:
    static constexpr int sampleHeight = 32;

    explicit StopBarSample(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace CaptureKit
