#pragma once

#include "RegionRules.h"

#include <FoundationKit/Geometry.h>

#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>

namespace CaptureKit {

// The region picker's surface: the user drags out a rectangle, sees its size, and confirms or cancels it. Its
// coordinates are the screen's logical pixels from its top-left corner, the space of a region.
class RegionView : public QWidget {
    Q_OBJECT
public:
    using Answer = std::optional<FoundationKit::Rect>;

    explicit RegionView(QWidget* parent = nullptr);

    std::optional<FoundationKit::Rect> selection;
    std::function<void(Answer)> onDone;
    std::optional<FoundationKit::Point> anchor;

    // Painted under the dimming where nothing can be blended over the live screen: a still picture of it.
    void setGround(QImage ground);

    std::optional<RegionRules::Buttons> buttons() const;

    static const QString& firstHint();
    static const QString& secondHint();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    FoundationKit::Rect bounds() const;
    void press(QMouseEvent* event, int clickCount);
    void confirm();
    void cancel();

    QImage ground_;
    std::optional<FoundationKit::Rect> cleared_; // the selection the last press cleared
};

} // namespace CaptureKit
