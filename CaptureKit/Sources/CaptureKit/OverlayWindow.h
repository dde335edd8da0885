#pragma once

#include <QColor>
#include <QPoint>
#include <QRegion>
#include <QWidget>

#include <functional>
#include <optional>

namespace CaptureKit {

// A window drawn over the screen around a recording: the recording panel and its runway, the outline, the
// camera bubble and the region picker. It has no frame, is never activated (unless it takes keys, as the
// picker does), is on every desktop and out of the taskbar.
//
// On X11 it bypasses the window manager (override-redirect): a managed window, even in the "above" state, goes
// under a focused full-screen window of another program, and the window manager may place, focus or decorate
// it. Unmanaged windows stay above every managed one; among ours, a higher level stays above a lower one.
//
// Whether a compositor runs is asked once, when the window is made. With one, the window is translucent,
// draws its own soft shadow and fades by window opacity. Without one nothing is blended: the window is opaque,
// cut to exactly what its content draws (fitShapeToContent), and fades happen at once.
class OverlayWindow : public QWidget {
    Q_OBJECT
public:
    // The status-bar level every recording overlay uses, unless changed for a run.
    static constexpr int statusLevel = 25;
    // The region picker's level, above the recording overlays.
    static constexpr int pickerLevel = 26;
    // Any level below this one puts the window below every other window (under the desktop).
    static constexpr int desktopLevel = -2147483623;

    enum class Input {
        clicks,       // takes clicks (never the keyboard focus unless `keys`)
        clickThrough, // an empty input shape: clicks go to the windows beneath
    };
    enum class Keys {
        never, // never activated, never has the keyboard
        take,  // may be activated to take keys (the region picker)
    };

    struct Options {
        int level = statusLevel;
        Input input = Input::clicks;
        Keys keys = Keys::never;
        // The panel can be dragged by any part of it that does not use the press itself.
        bool movableByBackground = false;
    };

    explicit OverlayWindow(Options options, QWidget* parent = nullptr);
    ~OverlayWindow() override;

    int level() const { return options_.level; }
    bool composited() const { return composited_; }

    // Whether a compositor owns the display's _NET_WM_CM_S<n> selection now; false off X11.
    static bool compositorRunning();

    // Shows the window without activating it and puts it at its level among the overlays.
    void showAtLevel();

    // Without a compositor, cuts the window to the pixels its child widgets draw (alpha at least one half), so no
    // unblended black shows round the content; with one, the window stays whole.
    void fitShapeToContent();
    // Sets the shape directly on the window server (without a compositor only); an empty region means no
    // shape. Painting inside the window is not clipped by it.
    void setShape(const QRegion& shape);
    // The last shape set, empty for none.
    const QRegion& shape() const { return shape_; }
    // The region of `widget`'s pixels drawn with alpha of at least one half, in the widget's coordinates.
    static QRegion drawnRegion(QWidget* widget);

    // Runs `work` with the window server held, so no other program sees the screen halfway through it (a
    // shape changed but the pixels under it not drawn yet). `work` starts once the server is ours and has
    // caught up, so what it draws reaches the screen at once. Just runs it off X11.
    static void withServerHeld(const std::function<void()>& work);

    // Window opacity with a compositor; without one nothing blends, and callers take the window away instead.
    void setFade(double opacity);
    double fade() const { return fade_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void restack();

    Options options_;
    bool composited_ = false;
    double fade_ = 1;
    QRegion shape_;
    std::optional<QPoint> grab_;
};

} // namespace CaptureKit
