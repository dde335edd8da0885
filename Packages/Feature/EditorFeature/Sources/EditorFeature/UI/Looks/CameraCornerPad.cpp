/*
 * Draws a small pad with a button near each corner and reports the camera corner pressed. The four
 * buttons are made once; setCorners gives them their data by index and hides those left over, and
 * place positions them at each resize.
 */
#include "EditorFeature/UI/Looks/CameraCornerPad.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppSpacing.h>
#include <DesignKit/Painting.h>

#include <QPainter>

namespace EditorFeature {

using namespace DesignKit;

CameraCornerButton::CameraCornerButton(QWidget* parent) : QAbstractButton(parent)
{
    // The Tab key reaches the button, but a click does not move focus to it.
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(28, 20);
}

void CameraCornerButton::setCorner(const CameraCornerViewModel& corner)
{
    const QString title = QString::fromStdString(corner.title);
    setToolTip(title);
    setAccessibleName(title);
    setAccessibleDescription(corner.isChosen ? QStringLiteral("selected") : QString());
    // Only the chosen flag changes what is painted, so a new title alone needs no repaint.
    if (corner.isChosen != chosen_) {
        chosen_ = corner.isChosen;
        update();
    }
}

void CameraCornerButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF face(rect());
    fillRounded(painter, face, 4, chosen_ ? AppColor::ink() : AppColor::raised());
    strokeRoundedInside(painter, face, 4, chosen_ ? AppColor::ink() : AppColor::line());
    if (hasFocus()) drawFocusRing(painter, face, 4);
}

CameraCornerPad::CameraCornerPad(std::vector<CameraCornerViewModel> corners,
                                 std::function<void(const CameraCornerViewModel&)> onSelect, QWidget* parent)
    : QWidget(parent), onSelect_(std::move(onSelect))
{
    setObjectName("cameraCornerPad");
    setFixedHeight(92);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    for (int i = 0; i < 4; ++i) {
        buttons_[i] = new CameraCornerButton(this);
        // The corner pressed is read when pressed, from the corners shown then.
        connect(buttons_[i], &QAbstractButton::clicked, this, [this, i] {
            // An index past the list or an empty callback makes the press do nothing.
            if (i < int(corners_.size()) && onSelect_) onSelect_(corners_[i]);
        });
    }
    setCorners(std::move(corners));
}

void CameraCornerPad::setCorners(std::vector<CameraCornerViewModel> corners)
{
    corners_ = std::move(corners);
    for (int i = 0; i < 4; ++i) {
        // With two corners, buttons 0 and 1 show while 2 and 3 are hidden; a fifth corner is
        // stored but has no button.
        const bool exists = i < int(corners_.size());
        if (exists) buttons_[i]->setCorner(corners_[i]);
        buttons_[i]->setVisible(exists);
    }
}

void CameraCornerPad::resizeEvent(QResizeEvent*)
{
    place();
}

void CameraCornerPad::place()
{
    const int pad = int(rawValue(AppSpacing::md));
    // The 28 and 20 must match the button's fixed size. On a pad of 200 by 92 with a padding of
    // 12, right is 160 and bottom is 60.
    const int right = width() - pad - 28;
    const int bottom = height() - pad - 20;
    buttons_[0]->move(pad, pad);
    buttons_[1]->move(right, pad);
    buttons_[2]->move(pad, bottom);
    buttons_[3]->move(right, bottom);
}

void CameraCornerPad::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF ground(rect());
    fillRounded(painter, ground, 8, AppColor::canvas());
    strokeRoundedInside(painter, ground, 8, AppColor::line());
}

} // namespace EditorFeature
