/*
 * Paints an eye as a track button face and passes clicks to the action given at construction.
 */
#include "EditorFeature/UI/Playback/EyeButtonView.h"

#include "EditorFeature/UI/TrackViews/TrackButtonLabel.h"

#include <DesignKit/AppColor.h>

#include <QPainter>

namespace EditorFeature {

EyeButtonView::EyeButtonView(EyeViewModel eye, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), action_(std::move(action))
{
    // A click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setEye(eye);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // An empty action is allowed; calling an empty `std::function` would throw.
        if (action_) action_();
    });
}

void EyeButtonView::setEye(const EyeViewModel& eye)
{
    eye_ = eye;
    setToolTip(QString::fromStdString(eye_.help));
    // The button sets no text of its own, so the help also names it for assistive tools.
    setAccessibleName(QString::fromStdString(eye_.help));
    update();
}

QSize EyeButtonView::sizeHint() const
{
    return {int(TrackButtonLabel::face), int(TrackButtonLabel::face)};
}

void EyeButtonView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const TrackButtonLabel label{QString::fromStdString(eye_.symbol), DesignKit::AppColor::secondary(), eye_.isLit,
                                 symbolSize};
    label.paint(painter, rect());
}

bool EyeButtonView::hitButton(const QPoint& pos) const
{
    // Tests the same rectangle that `paintEvent` paints in, so face and click area move together.
    return TrackButtonLabel::hits(rect(), pos);
}

} // namespace EditorFeature
