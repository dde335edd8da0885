#include "RegionPicker.h"

#include <FoundationKit/Log.h>

#include <QGuiApplication>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <cmath>

namespace CaptureKit {

using FoundationKit::Rect;

namespace {

constexpr int grabAttempts = 20;
constexpr int grabRetryMilliseconds = 50; // twenty tries make the one second allowed for a keyboard grab

bool onX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

} // namespace

RegionPicker& RegionPicker::shared()
{
    static RegionPicker* picker = new RegionPicker;
    return *picker;
}

void RegionPicker::pick(QScreen* screen, std::optional<Rect> current, Completion completion)
{
    // A caller waiting on the open pick would otherwise wait for ever.
    finish(std::nullopt);
    if (!screen) {
        if (completion) completion(std::nullopt);
        return;
    }
    int generation = ++generation_;
    completion_ = std::move(completion);

    auto* window = new OverlayWindow({.level = OverlayWindow::pickerLevel, .keys = OverlayWindow::Keys::take});
    window->setAttribute(Qt::WA_DeleteOnClose);
    QRect frame = screen->geometry();
    auto* view = new RegionView(window);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    // Nothing blends without a compositor: the ground is a still picture of the screen, taken before covering it.
    if (!window->composited() && onX11()) view->setGround(screen->grabWindow(0).toImage());
    view->selection = current;
    view->onDone = [this, generation](Answer answer) {
        if (generation == generation_) finish(answer);
    };
    window_ = window;
    view_ = view;

    // Closed any other way (its screen removed, closed from outside): answered with none.
    connect(window, &QObject::destroyed, this, [this, generation] {
        if (generation != generation_) return;
        // The window is half destroyed already (its widget part emits this): neither it nor its view may be
        // touched any more.
        window_ = nullptr;
        view_ = nullptr;
        finish(std::nullopt);
    });
    screenGone_ = connect(screen, &QObject::destroyed, this, [this, generation] {
        if (generation == generation_) finish(std::nullopt);
    });

    window->setGeometry(frame);
    window->showAtLevel();
    window->activateWindow();
    view->setFocus(Qt::ActiveWindowFocusReason);
    if (onX11()) grabKeys(grabAttempts);
}

void RegionPicker::grabKeys(int attemptsLeft)
{
    if (!window_ || !view_) return;
    QWindow* handle = window_->windowHandle();
    if (handle && handle->setKeyboardGrabEnabled(true)) {
        view_->grabKeyboard(); // routes the grabbed keys to the view
        return;
    }
    if (attemptsLeft <= 0) {
        // A covered screen with no way out is worse than no answer.
        qCWarning(FoundationKit::logCategory("capture")) << "The region picker could not grab the keyboard.";
        finish(std::nullopt);
        return;
    }
    int generation = generation_;
    QTimer::singleShot(grabRetryMilliseconds, this, [this, generation, attemptsLeft] {
        if (generation == generation_) grabKeys(attemptsLeft - 1);
    });
}

void RegionPicker::finish(Answer answer)
{
    ++generation_;
    disconnect(screenGone_);
    if (view_) {
        view_->onDone = nullptr;
        view_->releaseKeyboard();
    }
    if (window_) {
        window_->hide();
        window_->deleteLater();
    }
    window_ = nullptr;
    view_ = nullptr;
    Completion completion = std::exchange(completion_, nullptr);
    if (completion) completion(answer);
}

std::unique_ptr<RegionView> RegionPicker::sample(QSize size)
{
    auto view = std::make_unique<RegionView>();
    view->resize(size);
    double x = 0.22 * size.width(), y = 0.2 * size.height();
    double maxX = x + 0.5 * size.width(), maxY = y + 0.42 * size.height();
    view->selection = Rect(std::floor(x), std::floor(y), std::ceil(maxX) - std::floor(x), std::ceil(maxY) - std::floor(y));
    return view;
}

} // namespace CaptureKit
