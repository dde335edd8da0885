/*
 * Ties a popover's visibility to a flag held elsewhere: follow() opens or closes it, and a close
 * that did not come from follow() is reported back through a callback. The popover is built on the
 * first showing and then reused.
 */
#include "EditorFeature/UI/Timeline/FlagPopover.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppSpacing.h>
#include <DesignKit/RawValue.h>

#include <QLayout>
#include <QPalette>

namespace EditorFeature {

using namespace DesignKit;

FlagPopover::FlagPopover(QWidget& anchor, std::function<QWidget*()> content, std::function<void()> dismissed,
                         CoordinatorsKit::ArrowEdge edge, int inset)
    : anchor_(anchor), content_(std::move(content)), dismissed_(std::move(dismissed)), edge_(edge), inset_(inset)
{
}

FlagPopover::~FlagPopover()
{
    // The callback captures this object, and the popover is not deleted here, so it could
    // otherwise call into a destroyed owner.
    if (popover_) popover_->onClosedByUser = nullptr;
}

void FlagPopover::follow(bool shown)
{
    // Stored before dismiss(), so a close asked for by the state finds the flag already false and
    // is not reported back.
    shown_ = shown;
    if (!shown) {
        if (popover_) popover_->dismiss();
        return;
    }
    if (!anchor_.isVisible() || (popover_ && popover_->isVisible())) return;
    if (!popover_) {
        popover_ = new CoordinatorsKit::Popover(anchor_, edge_);
        popover_->setAutoFillBackground(true);
        QPalette ground = popover_->palette();
        ground.setColor(QPalette::Window, AppColor::canvas());
        ground.setColor(QPalette::WindowText, AppColor::line());
        popover_->setPalette(ground);
        popover_->setFrameStyle(QFrame::Box | QFrame::Plain);
        popover_->setLineWidth(1);
        // The 1-point frame counts towards the inset: 18 gives a margin of 17.
        const int margin = inset_ - 1;
        popover_->layout()->setContentsMargins(margin, margin, margin, margin);
        popover_->setContent(content_());
        // Hidden by anything but the state: the state hears that it closed, once.
        popover_->onClosedByUser = [this] {
            if (!shown_) return;
            shown_ = false;
            dismissed_();
        };
    }
    popover_->popUp();
}

} // namespace EditorFeature
