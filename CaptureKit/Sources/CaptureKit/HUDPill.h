#pragma once

#include <QPainterPath>
#include <QWidget>

class QHBoxLayout;

namespace CaptureKit {

// The capsule the stop bar and the "Finishing…" text sit in: 44 high, its items vertically centred, 11 apart
// and 14 from the ends, on the canvas colour with a line-coloured edge inside.
class HUDPill : public QWidget {
    Q_OBJECT
public:
    static constexpr int barHeight = 44;

    explicit HUDPill(QWidget* parent = nullptr);

    QHBoxLayout* row() const { return row_; }
    // The drawn outline, for the shadow beneath it.
    QPainterPath outline() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QHBoxLayout* row_;
};

} // namespace CaptureKit
