/*
 * Keeps one child widget in step with the place's scene, redrawing on each change signal and
 * borrowing the view without owning it.
 */
#include "CoordinatorsKit/PlaceView.h"

#include "CoordinatorsKit/ScenePlace.h"

#include <QVBoxLayout>

namespace CoordinatorsKit {

PlaceView::PlaceView(std::shared_ptr<ScenePlace> place, QWidget* parent)
    : QWidget(parent), place_(std::move(place)), layout_(new QVBoxLayout(this))
{
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    connect(place_.get(), &ScenePlace::sceneChanged, this, &PlaceView::redraw);
    // The signal reports only later changes, so the present scene is drawn here.
    redraw();
}

PlaceView::~PlaceView()
{
    // The scene owns its view; the view must not die with this widget.
    if (shown_) shown_->setParent(nullptr);
}

void PlaceView::redraw()
{
    QWidget* next = place_->scene() ? place_->scene()->content() : nullptr;
    // A deleted view reads as null here, so it is not touched again.
    if (next == shown_) return;
    if (shown_) {
        layout_->removeWidget(shown_);
        shown_->hide();
        shown_->setParent(nullptr);
    }
    shown_ = next;
    if (shown_) {
        layout_->addWidget(shown_);
        shown_->show();
    }
}

} // namespace CoordinatorsKit
