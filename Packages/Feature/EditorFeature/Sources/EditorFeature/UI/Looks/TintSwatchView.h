#pragma once

#include "EditorFeature/UI/Looks/LooksPart.h"

#include <QAbstractButton>

namespace EditorFeature {

// One pointer tint to choose: a 17 pt circle of its colour with a line border, 4 pt of room around it, and
// around that an ink ring while it is chosen (the ring's room is kept either way). The tint's name is its help.
class TintSwatchView : public QAbstractButton {
    Q_OBJECT
public:
    explicit TintSwatchView(const CursorTintViewModel& tint, QWidget* parent = nullptr);

    const CursorTintViewModel& tint() const { return tint_; }
    void setTint(const CursorTintViewModel& tint);

    QSize sizeHint() const override;

    static constexpr double circle = 17;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    CursorTintViewModel tint_;
};

} // namespace EditorFeature
