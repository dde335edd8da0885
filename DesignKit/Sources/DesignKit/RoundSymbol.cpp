/*
 * Paints a round button in layers: the disc or ring, then the symbol, then the focus ring. The
 * setters store a changed value and ask for a repaint, and paintEvent() reads the stored state
 * afresh.
 */
#include "DesignKit/RoundSymbol.h"

#include "DesignKit/AppColor.h"
#include "DesignKit/Painting.h"
#include "DesignKit/Symbols.h"

#include <QPainter>

#include <cmath>

namespace DesignKit {

RoundSymbol::RoundSymbol(const QString& name, double size, bool active, QWidget* parent)
    : QAbstractButton(parent), name_(name), size_(size), active_(active)
{
    setFocusPolicy(Qt::TabFocus);
    // Needs size_ already set, which the initialiser list has done. Fractions round up, so a face
    // of 26.5 gets a 27 by 27 widget.
    setFixedSize(sizeHint());
    setAccessibleName(name);
}

RoundSymbol::RoundSymbol(const QString& name, AppControlHeight size, bool active, QWidget* parent)
    : RoundSymbol(name, rawValue(size), active, parent)
{
}

void RoundSymbol::setName(const QString& name)
{
    // Callers hand the same name with every report (the play button, 30 times a second while playing).
    if (name == name_) return;
    name_ = name;
    update();
}

void RoundSymbol::setActive(bool active)
{
    if (active == active_) return;
    active_ = active;
    update();
}

QSize RoundSymbol::sizeHint() const
{
    int side = int(std::ceil(size_));
    return {side, side};
}

void RoundSymbol::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The face keeps its exact size and is centred in the rounded-up widget: 26.5 in 27 starts at
    // 0.25.
    QRectF face((width() - size_) / 2, (height() - size_) / 2, size_, size_);
    if (active_) fillCapsule(painter, face, AppColor::ink());
    else strokeCapsuleInside(painter, face, AppColor::line());
    Symbols::paint(painter, face, name_, size_ * 0.42, active_ ? AppColor::canvas() : AppColor::ink());
    if (hasFocus()) drawFocusCapsule(painter, face);
}

// On this square widget the capsule is a circle, so the corners don't answer.
bool RoundSymbol::hitButton(const QPoint& pos) const { return capsulePath(QRectF(rect())).contains(QPointF(pos)); }

} // namespace DesignKit
