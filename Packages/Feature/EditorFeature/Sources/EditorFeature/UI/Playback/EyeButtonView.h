#pragma once

#include "EditorFeature/UI/Playback/EyeViewModel.h"

#include <QAbstractButton>

#include <functional>

namespace EditorFeature {

// One eye of the name column: the track button face with the eye's symbol, its help on hover. A click calls
// the host's action; what it sends is the host's business. The screen row's name cell holds the recording's
// eye and each angle row's name cell its angle's eye (`angleEyes` by file), as the cell's accessory.
class EyeButtonView : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr double symbolSize = 9.5;

    EyeButtonView(EyeViewModel eye, std::function<void()> action, QWidget* parent = nullptr);

    void setEye(const EyeViewModel& eye);
    const EyeViewModel& eye() const { return eye_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // Only the round face takes clicks.
    bool hitButton(const QPoint& pos) const override;

private:
    EyeViewModel eye_;
    std::function<void()> action_;
};

} // namespace EditorFeature
