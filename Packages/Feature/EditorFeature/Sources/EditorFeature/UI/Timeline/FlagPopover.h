#pragma once

#include <CoordinatorsKit/Popover.h>

#include <QPointer>
#include <QWidget>

#include <functional>

namespace EditorFeature {

// A popover of the bar that shows exactly while a flag of the state says so. Closed from outside (a click
// elsewhere, Escape) it asks once for the flag to be cleared; the click that closed it does not reach its
// button, so a click on the button while it is open only closes it.
class FlagPopover {
public:
    // `content` is made at the first showing; `dismissed` is called when it closes from outside. `inset`: points
    // between the popover's edge (its line included) and the content.
    FlagPopover(QWidget& anchor, std::function<QWidget*()> content, std::function<void()> dismissed,
                CoordinatorsKit::ArrowEdge edge = CoordinatorsKit::ArrowEdge::bottom, int inset = 18);
    ~FlagPopover();
    FlagPopover(const FlagPopover&) = delete;
    FlagPopover& operator=(const FlagPopover&) = delete;

    // Shown only from an anchor on screen.
    void follow(bool shown);
    CoordinatorsKit::Popover* popover() const { return popover_; }

private:
    QWidget& anchor_;
    std::function<QWidget*()> content_;
    std::function<void()> dismissed_;
    CoordinatorsKit::ArrowEdge edge_;
    int inset_;
    QPointer<CoordinatorsKit::Popover> popover_;
    bool shown_ = false;
};

} // namespace EditorFeature
