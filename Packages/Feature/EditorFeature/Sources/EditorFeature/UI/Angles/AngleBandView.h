#pragma once

#include <QVariantAnimation>
#include <QWidget>

namespace EditorFeature {

// The add-angle band: "+ Add video track" in a dashed, faint outline that turns solid ink while a carried
// recording or file aims at the angles, easing over 0.12 s. It takes no clicks.
class AngleBandView : public QWidget {
    Q_OBJECT
public:
    static constexpr double sideInset = 14;
    static constexpr double topInset = 4;
    static constexpr double radius = 7;
    static constexpr int easeMilliseconds = 120;

    explicit AngleBandView(bool isAimed = false, QWidget* parent = nullptr);

    void setAimed(bool isAimed);
    bool isAimed() const { return isAimed_; }
    // 0: not aimed, 1: aimed; in between while easing.
    double aim() const { return aim_; }
    const QVariantAnimation& easing() const { return easing_; }

    QRectF outline() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool isAimed_;
    double aim_;
    QVariantAnimation easing_;
};

} // namespace EditorFeature
