/*
 * Keeps one window in step with a slot: a change of scene leads to follow(), which takes down the
 * old window and opens one for the new scene. A closing by the user travels the other way, from
 * the dialog or popover through userClosed() into the slot, whose change comes back to follow().
 * Both paths share the shown id, the window and the content, and the two widgets are held by
 * guarded pointers because Qt may delete them elsewhere.
 */
#include "CoordinatorsKit/SlotPresenter.h"

#include "CoordinatorsKit/PresentationSlot.h"

#include <QDialog>
#include <QVBoxLayout>
#include <QWidget>

namespace CoordinatorsKit {

namespace {

// A sheet whose scene the user must answer takes neither Escape nor its close button as a closing: both end
// in reject().
class SheetDialog final : public QDialog {
public:
    SheetDialog(QWidget* parent, bool closableByUser) : QDialog(parent), closableByUser_(closableByUser) {}

    void reject() override
    {
        // A refused closing leaves the dialog up until closeShown() hides it, which does not pass
        // through here.
        if (closableByUser_) QDialog::reject();
    }

private:
    bool closableByUser_;
};

} // namespace

SlotPresenter::SlotPresenter(QWidget& host, std::shared_ptr<PresentationSlot> slot, Style style, ArrowEdge arrowEdge)
    : QObject(&host), host_(host), slot_(std::move(slot)), style_(style), arrowEdge_(arrowEdge)
{
    connect(slot_.get(), &PresentationSlot::sceneChanged, this, &SlotPresenter::follow);
    // The slot may already hold a scene, for which no signal will come.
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
    // A signal about the scene already shown must not rebuild its window.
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
    content_ = scene->content();
    if (style_ == Style::sheet) {
        auto* dialog = new SheetDialog(host_.window(), scene->isClosableByUser());
        dialog->setWindowModality(Qt::WindowModal);
        connect(dialog, &QDialog::finished, this, [this, dialog] {
            // Once closeShown() has let a dialog go, it no longer matches `window_` and its end is
            // not taken for the user's closing.
            if (window_ == dialog) userClosed();
        });
        auto* layout = new QVBoxLayout(dialog);
        layout->setContentsMargins(0, 0, 0, 0);
        if (content_) {
            layout->addWidget(content_);
            content_->show();
        }
        window_ = dialog;
        dialog->adjustSize();
        dialog->show();
        return;
    }
    auto* popover = new Popover(host_, arrowEdge_);
    popover->setFrameShape(QFrame::StyledPanel);
    popover->onClosedByUser = [this, popover] {
        if (window_ == popover) userClosed();
    };
    popover->setContent(content_);
    // Set before popUp(), because the callback above counts a closing only while `window_` names
    // this popover.
    window_ = popover;
    popover->popUp();
}

void SlotPresenter::closeShown()
{
    shownId_.reset();
    if (content_) {
        // The scene owns its view; the window must not take it along.
        if (auto* popover = dynamic_cast<Popover*>(window_.data()); popover && popover->content() == content_) {
            popover->takeContent();
        } else {
            content_->hide();
            content_->setParent(nullptr);
        }
    }
    content_.clear();
    if (!window_) return;
    QPointer<QWidget> window = window_;
    window_.clear();
    if (auto* popover = dynamic_cast<Popover*>(window.data())) {
        popover->onClosedByUser = nullptr;
        popover->dismiss();
    } else {
        window->hide();
    }
    // Deletion waits for the event loop, since this can run inside a signal or callback of the
    // same window.
    window->deleteLater();
}

void SlotPresenter::userClosed()
{
    if (!shownId_) return;
    // A copy, because the call below can come back through follow() and reset `shownId_`.
    const SceneID id = *shownId_;
    // The binding made for this scene reads nothing once the slot shows another, so a late close of an
    // older window cannot end a newer scene.
    slot_->presented(id).set(std::nullopt);
    // If the slot no longer held this scene, the setter changed nothing and sent no signal, so the
    // window is closed here.
    if (shownId_ == id && (!slot_->scene() || slot_->scene()->id() != id)) closeShown();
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
