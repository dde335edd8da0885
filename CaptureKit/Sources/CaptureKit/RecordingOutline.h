#pragma once

#include <CaptureKit/CaptureSource.h>
#include <CaptureKit/OutlineShape.h>
#include <CaptureKit/WindowBoundsTracker.h>

#include <QColor>
#include <QObject>
#include <QRegion>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QScreen;
class QVariantAnimation;
class QWidget;

namespace CaptureKit {

class OverlayWindow;

// A dotted line round what a take records, in a click-through overlay over the source's screen: waiting
// colour before the count, recording colour once lit, following a recorded window, fading when the take ends.
class RecordingOutline : public QObject {
    Q_OBJECT
public:
    // A screen in Qt's virtual-desktop points.
    struct Screen {
        FoundationKit::Rect geometry;
        double scale = 1;
    };
    // Runs work on the main thread after a delay in seconds.
    using Delay = std::function<void(double seconds, std::function<void()> work)>;
    struct Environment {
        std::function<std::shared_ptr<WindowBoundsTracker>()> tracker;
        std::function<std::vector<Screen>()> screens;
        std::function<std::optional<Screen>()> mainScreen;
        Delay delay;
        // Whether a compositor blends the outline's window; asked of the window when not given.
        std::optional<bool> composited;
    };

    RecordingOutline();
    explicit RecordingOutline(Environment environment);
    ~RecordingOutline() override;

    // On the main screen when none is given.
    void show(const CaptureSource& source, std::optional<Screen> screen = std::nullopt);
    void light();
    void hide();
    // The outline's window while shown.
    OverlayWindow* stage() const;

    static std::optional<OutlineShape> path(FoundationKit::Rect rect, CaptureSource::Kind kind, FoundationKit::Size surface)
    {
        return OutlineGeometry::path(rect, kind, surface);
    }
    static double gap(FoundationKit::Rect rect, double radius) { return OutlineGeometry::gap(rect, radius); }
    // A widget of `size` showing the outline for `kind`; it owns its line.
    static std::unique_ptr<QWidget> sample(FoundationKit::Size size, CaptureSource::Kind kind, bool lit);

    static const QColor& waiting();
    static const QColor& recording();

    // What is drawn now (tests).
    FoundationKit::Rect area() const { return area_; }
    FoundationKit::Rect display() const { return display_; }
    QColor dotColor() const;
    // The window's opacity now: it fades in and out with a compositor, and is 1 without one.
    double opacity() const { return opacity_; }
    bool lineHidden() const;
    // The window's shape without a compositor.
    QRegion windowShape() const;
    double lineScale() const;
    std::optional<OutlineShape> traced() const;
    int draws() const { return draws_; }

private:
    class Line;

    void draw();
    void reshape();
    void follow(const WindowBoundsTracker::Snapshot& snapshot);
    void place(const Screen& screen);
    bool composited() const;
    void setOpacity(double opacity);
    void fade(double from, double to, int milliseconds);

    Environment environment_;
    std::unique_ptr<OverlayWindow> window_;
    Line* line_ = nullptr;
    std::unique_ptr<WindowBoundsTracker::Token> boundsToken_;
    bool shown_ = false;
    int turn_ = 0;
    CaptureSource::Kind kind_ = CaptureSource::Kind::display;
    FoundationKit::Rect area_;
    FoundationKit::Rect display_;
    int draws_ = 0;
    double opacity_ = 1;
    QVariantAnimation* fade_;
    QVariantAnimation* tint_;
    std::unique_ptr<Line> spareLine_;
};

} // namespace CaptureKit
