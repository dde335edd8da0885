#pragma once

#include <QVariantAnimation>
#include <QWidget>

#include <vector>

namespace EditorFeature {

// The marks of the places a carried thing may go in between pieces: a canvas "plus" on an ink circle of 16
// points centred on each x, tops at `y`. They grow in together from nothing, and shrink away together, over
// 0.16 s whenever the list turns from empty to not empty or back. It takes no pointer input.
class WaitingMarksView : public QWidget {
    Q_OBJECT
public:
    static constexpr double size = 16;
    static constexpr double symbolSize = 8;
    static constexpr int growMilliseconds = 160;

    explicit WaitingMarksView(QWidget* parent = nullptr);

    void setWaiting(std::vector<double> xs, double y);
    const std::vector<double>& waiting() const { return waiting_; }
    // 0 gone, 1 fully grown; between while the marks grow in or away.
    double grown() const { return grown_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void growTo(double end);

    std::vector<double> waiting_;
    // What is drawn: the last marks stay while they shrink away.
    std::vector<double> drawn_;
    double y_ = 0;
    double grown_ = 0;
    QVariantAnimation growth_;
};

} // namespace EditorFeature
