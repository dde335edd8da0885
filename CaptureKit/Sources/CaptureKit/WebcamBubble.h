#pragma once

#include <CaptureKit/WindowBoundsTracker.h>

#include <FoundationKit/Geometry.h>
#include <MediaKit/Frame.h>
#include <MediaKit/Shadow.h>
#include <RodeDid/WebcamLook.h>

#include <QImage>
#include <QObject>
#include <QRect>
#include <QRegion>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace CaptureKit {

class CameraPictureView;
class OverlayWindow;

// The live camera in a small floating window over what a take records, shaped, sized and placed by a camera
// look. The user drags it and scrolls or pinches to resize it, and the look they leave becomes the take's
// camera look. It is one of our own windows, so the screen movie never holds it. Made once and reused from
// take to take; GUI thread only, except shows().
class WebcamBubble : public QObject {
    Q_OBJECT
public:
    // The empty border round the picture inside the window; the shadow is drawn into it.
    static constexpr double margin = 18;

    struct Environment {
        std::function<std::shared_ptr<WindowBoundsTracker>()> tracker;
        // Whether a compositor blends the window (the soft shadow is drawn only then); asked of the window when
        // not given.
        std::optional<bool> composited;
    };

    WebcamBubble();
    explicit WebcamBubble(Environment environment);
    ~WebcamBubble() override;

    // Shows the bubble placed by the look in `area` (global points, top-left origin) and, given a window,
    // keeps it in that window's place as the window moves. The previous take's picture is gone at once.
    void show(const RodeDid::WebcamLook& look, FoundationKit::Rect area, std::optional<std::uint32_t> following = std::nullopt);
    // Shows one camera picture; any thread.
    void shows(MediaKit::Frame picture);
    // The drag: hold at the press, then carry by the offset from the press (y down).
    void hold();
    void carry(FoundationKit::Size offset);
    // Scales the size by the factor, kept within WebcamLook::smallest ... largest.
    void grow(double factor);
    // Takes the bubble off screen and stops following; the window stays for the next show.
    void hide();

    const RodeDid::WebcamLook& look() const { return look_; }
    bool isShown() const { return shown_; }
    // None before the first show.
    OverlayWindow* window() const;
    // The window's frame inset by the margin; zero before the first show.
    FoundationKit::Rect spot() const;

    // The factor a vertical scroll asks for: precise (touchpad pixel) deltas count 0.004 each, wheel deltas
    // (120ths of a notch made whole) 0.04; upward grows. None when the delta is 0.
    static std::optional<double> scrollFactor(double delta, bool precise);
    static QString hint();

    // What is drawn now, in the window's coordinates (tests).
    struct Drawn {
        QRectF shape;
        double radius = 0;
        double rimWidth = 0;
        // In the picture's own coordinates.
        QRect hintFrame;
        bool hintHidden = false;
        bool veiled = false;
        MediaKit::Shadow shadow;
        bool mirrored = false;
        // Where clicks land; the rest of the window lets them through.
        QRegion input;
    };
    Drawn drawn() const;
    int placements() const { return placements_; }
    const FoundationKit::Rect& area() const { return area_; }
    CameraPictureView* screen() const { return screen_; }
    // The whole window's content as drawn now.
    QImage picture() const;

private:
    class Face;

    void make();
    void place();
    void follow(const WindowBoundsTracker::Snapshot& snapshot);
    void applyInputShape();

    Environment environment_;
    RodeDid::WebcamLook look_;
    bool shown_ = false;
    FoundationKit::Rect area_;
    std::unique_ptr<OverlayWindow> window_;
    Face* face_ = nullptr;
    std::unique_ptr<Face> spareFace_;
    CameraPictureView* screen_ = nullptr;
    std::function<void(MediaKit::Frame)> present_;
    std::optional<FoundationKit::Point> heldAt_;
    std::unique_ptr<WindowBoundsTracker::Token> boundsToken_;
    int placements_ = 0;
};

} // namespace CaptureKit
