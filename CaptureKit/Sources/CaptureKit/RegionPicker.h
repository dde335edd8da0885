#pragma once

#include "OverlayWindow.h"
#include "RegionView.h"

#include <FoundationKit/Geometry.h>

#include <QObject>
#include <QPointer>
#include <QScreen>
#include <QSize>

#include <functional>
#include <memory>
#include <optional>

namespace CaptureKit {

// Covers one screen with a dimmed overlay on which the user drags out the rectangle to record. Each pick is
// answered exactly once, on the main thread: with the rectangle in the screen's logical pixels from its
// top-left corner, or none when cancelled.
class RegionPicker : public QObject {
    Q_OBJECT
public:
    using Answer = RegionView::Answer;
    using Completion = std::function<void(Answer)>;

    static RegionPicker& shared();

    // Returns at once. A pick still open is first answered with none.
    void pick(QScreen* screen, std::optional<FoundationKit::Rect> current, Completion completion);

    // The overlay and its view while open; none when closed.
    OverlayWindow* window() const { return window_; }
    RegionView* view() const { return view_; }

    // A view of `size` in no window with a sample selection, for pictures.
    static std::unique_ptr<RegionView> sample(QSize size);

private:
    RegionPicker() = default;
    void finish(Answer answer);
    void grabKeys(int attemptsLeft);

    QPointer<OverlayWindow> window_;
    QPointer<RegionView> view_;
    Completion completion_;
    QMetaObject::Connection screenGone_;
    int generation_ = 0;
};

} // namespace CaptureKit
