#include "CoordinatorsKit/SlotPresenter.h"

#include "CoordinatorsKit/PresentationSlot.h"

#include <QDialog>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

namespace CoordinatorsKit {

SlotPresenter::SlotPresenter(QWidget& host, std::shared_ptr<PresentationSlot> slot, Style style, ArrowEdge arrowEdge)
    : QObject(&host), host_(host), slot_(std::move(slot)), style_(style), arrowEdge_(arrowEdge)
{
    connect(slot_.get(), &PresentationSlot::sceneChanged, this, &SlotPresenter::follow);
    follow();
}

SlotPresenter::~SlotPresenter()
{
    closeShown();
}

void SlotPresenter::follow()
{
    std::optional<SceneID> current;
    if (slot_->scene()) current = slot_->scene()->id();
    if (current == shownId_) return;
    closeShown();
    if (current) open();
}

void SlotPresenter::open()
{
    auto binding = slot_->presented(slot_->scene()->id());
    auto scene = binding.get();
    if (!scene) return;
    shownId_ = scene->id();
    QWidget* window = nullptr;
    if (style_ == Style::sheet) {
        auto* dialog = new QDialog(host_.window());
        dialog->setWindowModality(Qt::WindowModal);
        connect(dialog, &QDialog::finished, this, [this, dialog] {
            if (window_ == dialog) userClosed();
        });
        window = dialog;
    } else {
        auto* frame = new QFrame(&host_, Qt::Popup);
        frame->setFrameShape(QFrame::StyledPanel);
        frame->installEventFilter(this);
        window = frame;
    }
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    content_ = scene->content();
    if (content_) {
        layout->addWidget(content_);
        content_->show();
    }
    window_ = window;
    window->adjustSize();
    if (style_ == Style::popover) place();
    window->show();
}

void SlotPresenter::place()
{
    const QRect anchor(host_.mapToGlobal(QPoint(0, 0)), host_.size());
    const QSize size = window_->sizeHint().expandedTo(window_->minimumSizeHint());
    QPoint at;
    switch (arrowEdge_) {
    case ArrowEdge::top: // the arrow points up: the popover hangs below its anchor
        at = QPoint(anchor.center().x() - size.width() / 2, anchor.bottom() + 1);
        break;
    case ArrowEdge::bottom:
        at = QPoint(anchor.center().x() - size.width() / 2, anchor.top() - size.height());
        break;
    case ArrowEdge::leading:
        at = QPoint(anchor.right() + 1, anchor.center().y() - size.height() / 2);
        break;
    case ArrowEdge::trailing:
        at = QPoint(anchor.left() - size.width(), anchor.center().y() - size.height() / 2);
        break;
    }
    if (auto* screen = QGuiApplication::screenAt(anchor.center())) {
        const QRect free = screen->availableGeometry();
        at.setX(std::clamp(at.x(), free.left(), std::max(free.left(), free.right() - size.width())));
        at.setY(std::clamp(at.y(), free.top(), std::max(free.top(), free.bottom() - size.height())));
    }
    window_->move(at);
}

void SlotPresenter::closeShown()
{
    shownId_.reset();
    if (content_) {
        // The scene owns its view; the window must not take it along.
        content_->hide();
        content_->setParent(nullptr);
    }
    content_.clear();
    if (!window_) return;
    QPointer<QWidget> window = window_;
    window_.clear();
    closing_ = true;
    window->hide();
    closing_ = false;
    window->deleteLater();
}

void SlotPresenter::userClosed()
{
    if (!shownId_) return;
    const SceneID id = *shownId_;
    // The binding made for this scene reads nothing once the slot shows another, so a late close of an
    // older window cannot end a newer scene.
    slot_->presented(id).set(std::nullopt);
    if (shownId_ == id && (!slot_->scene() || slot_->scene()->id() != id)) closeShown();
}

bool SlotPresenter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_ && event->type() == QEvent::Hide && !closing_) userClosed();
    return QObject::eventFilter(watched, event);
}

SlotPresenter* sheet(QWidget& host, std::shared_ptr<PresentationSlot> slot)
{
    return new SlotPresenter(host, std::move(slot), SlotPresenter::Style::sheet);
}

SlotPresenter* popover(QWidget& host, std::shared_ptr<PresentationSlot> slot, ArrowEdge arrowEdge)
{
    return new SlotPresenter(host, std::move(slot), SlotPresenter::Style::popover, arrowEdge);
}

} // namespace CoordinatorsKit
