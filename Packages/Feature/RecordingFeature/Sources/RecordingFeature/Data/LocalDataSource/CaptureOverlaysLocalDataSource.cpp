/*
 * Looks up the screen or source a capture key names in the shared machinery, and drives the
 * outline, the recording panel, the camera bubble and the region picker with it. Nothing is cached
 * here: the key is resolved again on each call, so a key that has stopped resolving either draws
 * nothing or falls back to no screen or a default area. Answers travel the other way through
 * streams, which turn the panel's stop callback and the picker's callback into something a
 * coroutine can await.
 */
#include "RecordingFeature/Data/LocalDataSource/CaptureOverlaysLocalDataSource.h"

#include <CaptureKit/DisplayScreen.h>
#include <CaptureKit/OverlayWindow.h>
#include <CaptureKit/RegionPicker.h>

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace RecordingFeature {

using namespace CaptureKit;

namespace {

// Qt gives the geometry in device-independent pixels, so the ratio travels beside it: 1920 by 1080
// at ratio 2 covers 3840 by 2160 device pixels.
std::optional<RecordingOutline::Screen> outlineScreen(QScreen* screen)
{
    if (!screen) return std::nullopt;
    const QRect geometry = screen->geometry();
    return RecordingOutline::Screen{{double(geometry.x()), double(geometry.y()), double(geometry.width()),
                                     double(geometry.height())},
                                    screen->devicePixelRatio()};
}

// Our windows with a title bar that are on the screen now, in the application's order.
std::vector<QPointer<QWidget>> titledWindows()
{
    std::vector<QPointer<QWidget>> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // The overlay windows stay where they are; the hiding is meant for ordinary windows.
        if (!widget->isVisible() || qobject_cast<OverlayWindow*>(widget)) continue;
        const Qt::WindowType type = widget->windowType();
        if (type != Qt::Window && type != Qt::Dialog && type != Qt::Sheet) continue;
        if (widget->windowFlags().testFlag(Qt::FramelessWindowHint)) continue;
        // A QPointer turns null when its widget is destroyed, which lets the caller keep this list
        // across a suspension.
        windows.emplace_back(widget);
    }
    return windows;
}

// The arguments are held by value in the coroutine's frame, so the machinery lives on through the
// wait even when the data source that started it is gone.
AsyncKit::Task<std::optional<FoundationKit::Rect>> picking(std::shared_ptr<CaptureMachinery> machinery,
                                                           std::uint32_t number,
                                                           std::optional<FoundationKit::Rect> current)
{
    // Screens and widgets belong to the GUI thread, so the switch comes before the first lookup.
    co_await AsyncKit::onMain();
    QScreen* screen = machinery->displayScreen(CaptureSourceKey::display(number));
    if (!screen || !machinery->source(CaptureSourceKey::display(number))) co_return std::nullopt;
    // None of our windows may cover the screen while the user drags.
    const auto windows = titledWindows();
    // No suspension lies between building the list and this loop, so the null check is needed only
    // after the wait.
    for (const auto& window : windows) window->hide();
    // The buffer keeps an answer that arrives before the coroutine begins to wait for it.
    auto [answers, answer] =
        AsyncKit::AsyncStream<std::optional<FoundationKit::Rect>>::makeStream(AsyncKit::BufferingPolicy::unbounded());
    RegionPicker::shared().pick(screen, current, [answer](RegionPicker::Answer picked) {
        answer.yield(picked);
        answer.finish();
    });
    auto picked = co_await answers.next();
    // The wait may resume elsewhere, and the windows may be touched on the GUI thread only.
    co_await AsyncKit::onMain();
    for (const auto& window : windows) {
        // A window may have been destroyed while the user was dragging.
        if (!window) continue;
        window->show();
        window->raise();
        window->activateWindow();
    }
    // Two layers fold into one: the outer optional is empty when the stream ended without an
    // answer, the inner one when the picker answered with no region.
    co_return picked ? *picked : std::nullopt;
}

} // namespace

// The choice is made at compile time. The last branch takes whatever case is left and reads its
// `reason`, so a new case without that member fails to compile until it gets a branch.
RecordingPhase CaptureOverlaysLocalDataSource::phase(const CaptureStanding& standing)
{
    return std::visit(
        [](const auto& value) -> RecordingPhase {
            using Case = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Case, CaptureStanding::CountingDown>) return RecordingPhase::countdown(value.seconds);
            else if constexpr (std::is_same_v<Case, CaptureStanding::Recording>) return RecordingPhase::recording(value.since);
            else if constexpr (std::is_same_v<Case, CaptureStanding::Idle>) return RecordingPhase::idle();
            else if constexpr (std::is_same_v<Case, CaptureStanding::Starting>) return RecordingPhase::starting();
            else return RecordingPhase::finishing(value.reason);
        },
        standing.value);
}

AsyncKit::AsyncStream<bool> CaptureOverlaysLocalDataSource::barPresses()
{
    auto [stream, continuation] = AsyncKit::AsyncStream<bool>::makeStream(AsyncKit::BufferingPolicy::unbounded());
    // The model holds one stop callback, so this assignment cuts off the stream made before.
    machinery->hud->model()->stop = [continuation](bool fromBar) { continuation.yield(fromBar); };
    // The move is spelled out because a structured binding is not moved implicitly on return.
    return std::move(stream);
}

void CaptureOverlaysLocalDataSource::showOutline(CaptureSourceKey key)
{
    const auto source = machinery->source(key);
    if (!source) return;
    machinery->outline->show(*source, outlineScreen(machinery->displayScreen(key)));
}

void CaptureOverlaysLocalDataSource::lightOutline() { machinery->outline->light(); }

void CaptureOverlaysLocalDataSource::hideOutline() { machinery->outline->hide(); }

void CaptureOverlaysLocalDataSource::showCountdown(int seconds, CaptureSourceKey key)
{
    // The last argument asks for the centred place; showPanel passes false for the stop-bar place.
    machinery->hud->show(RecordingPhase::countdown(seconds), machinery->displayScreen(key), true);
}

void CaptureOverlaysLocalDataSource::showPanel(CaptureStanding standing, std::optional<CaptureSourceKey> key)
{
    machinery->hud->show(phase(standing), key ? machinery->displayScreen(*key) : nullptr, false);
}

void CaptureOverlaysLocalDataSource::hidePanel() { machinery->hud->hide(); }

void CaptureOverlaysLocalDataSource::showBubble(RodeDid::WebcamLook look, CaptureSourceKey key)
{
    WebcamBubble* bubble = machinery->bubble.get();
    // The feed keeps a plain pointer, so the bubble must outlive the watching.
    auto feed = [bubble](const CameraFrame& frame) { bubble->shows(frame.picture); };
    if (key.isCamera()) {
        QScreen* screen = machinery->displayScreen(key);
        // Used when the key names no screen at present, so the bubble still gets an area to stand
        // in.
        FoundationKit::Rect area{0, 0, 1440, 900};
        if (screen) {
            const QRect bounds = screen->geometry();
            area = {double(bounds.x()), double(bounds.y()), double(bounds.width()), double(bounds.height())};
        }
        bubble->show(look, area);
        // A camera-only take has a camera of its own; the other branch watches the one that films
        // beside a screen take.
        machinery->cameraTake->watch(feed);
        return;
    }
    const auto source = machinery->source(key);
    if (!source) return;
    std::optional<std::uint32_t> following;
    // Only a window source gives the bubble a window to follow; for other sources it gets the area
    // alone.
    if (const auto* window = std::get_if<CaptureSource::WindowSource>(&source->value)) following = window->window.windowID;
    bubble->show(look, source->area(), following);
    machinery->camera->watch(feed);
}

std::optional<RodeDid::WebcamLook> CaptureOverlaysLocalDataSource::placedLook()
{
    if (!machinery->bubble->isShown()) return std::nullopt;
    return machinery->bubble->look();
}

void CaptureOverlaysLocalDataSource::hideBubble() { machinery->bubble->hide(); }

AsyncKit::Task<std::optional<FoundationKit::Rect>>
CaptureOverlaysLocalDataSource::pickRegion(std::uint32_t display, std::optional<FoundationKit::Rect> current)
{
    return picking(machinery, display, current);
}

} // namespace RecordingFeature
