#pragma once

#include "EditorFeature/UI/Looks/LooksPart.h"

#include <QAbstractButton>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

namespace EditorFeature {

// One corner of the pad: a 28 × 20 pt rounded face, ink when chosen, raised otherwise.
class CameraCornerButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CameraCornerButton(QWidget* parent = nullptr);
    bool isChosen() const { return chosen_; }
    void setCorner(const CameraCornerViewModel& corner);
    QSize sizeHint() const override { return {28, 20}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool chosen_ = false;
};

// Four corners of the frame on a small rounded pad, placed by their index: 0 top left, 1 top right, 2 bottom
// left, 3 bottom right. An index with no corner is left empty; a fifth corner is never drawn. Pressing a corner
// calls `onSelect` with it, chosen or not.
class CameraCornerPad : public QWidget {
    Q_OBJECT
public:
    CameraCornerPad(std::vector<CameraCornerViewModel> corners,
                    std::function<void(const CameraCornerViewModel&)> onSelect, QWidget* parent = nullptr);

    void setCorners(std::vector<CameraCornerViewModel> corners);
    const std::vector<CameraCornerViewModel>& corners() const { return corners_; }
    CameraCornerButton* button(int index) const { return buttons_.at(index); }

    QSize sizeHint() const override { return {200, 92}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    std::vector<CameraCornerViewModel> corners_;
    std::function<void(const CameraCornerViewModel&)> onSelect_;
    std::array<CameraCornerButton*, 4> buttons_{};
};

} // namespace EditorFeature
