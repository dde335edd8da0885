/*
 * Draws a dotted outline round the recorded area on a click-through window covering one screen,
 * and keeps it round a recorded window as that window moves. show() reveals it in the waiting
 * colour, light() turns it to the recording colour, and hide() takes it away a moment later. A
 * change of bounds passes through follow(), then draw() or place(), into the line's trace(). With
 * a compositor, showing, lighting and hiding are animated; without one the line changes at once
 * and reshape() cuts the window to the dots.
 */
#include "CaptureKit/RecordingOutline.h"

#include "CaptureKit/OverlayWindow.h"
#include "CaptureKit/RecordingHUD.h"

#include <DesignKit/AppColor.h>

#include <QGuiApplication>
#include <QPainter>
#include <QPaintEvent>
#include <QScreen>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

namespace CaptureKit {

using FoundationKit::Rect;
using FoundationKit::Size;

// Dark discs under coloured ones, one every whole-dot period round a rounded rectangle.
class RecordingOutline::Line : public QWidget {
public:
    explicit Line(QWidget* parent = nullptr) : QWidget(parent)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void trace(std::optional<OutlineShape> shape, Size size)
    {
        QRect frame(0, 0, int(std::ceil(size.width)), int(std::ceil(size.height)));
        bool moved = frame != geometry();
        // Only where the dots were and where they go is painted again: a followed window moves often.
        QRegion dirty = reach();
        setGeometry(frame);
        // reach() reads shape_, so the old bands had to be taken before this line and the new ones
        // are read after it.
        shape_ = shape;
        dots_ = shape ? OutlineGeometry::dots(*shape) : std::vector<QPointF>{};
        if (moved)
            update();
        else
            update(dirty + reach());
    }
    void setColor(const QColor& color)
    {
        color_ = color;
        update(reach());
    }

    // The halo's dots, where the window shows without a compositor; never empty, since an empty shape would
    // show the whole window.
    QRegion haloRegion() const
    {
        // The square at -10, -10 lies outside the window, so as a shape it shows nothing.
        if (!shape_ || isOut || faded || width() <= 0 || height() <= 0) return QRegion(-10, -10, 1, 1);
        QRegion region = OutlineGeometry::halo(*shape_, Size{double(width()), double(height())});
        return region.isEmpty() ? QRegion(-10, -10, 1, 1) : region;
    }

    std::optional<OutlineShape> shape_;
    std::vector<QPointF> dots_;
    QColor color_ = RecordingOutline::waiting();
    double scale = 2;
    bool isOut = false;
    bool faded = false;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (!shape_) return;
        QPainter painter(this);
        // Each coloured dot on its dark one.
        OutlineGeometry::drawDots(painter, dots_, QColor::fromRgbF(0, 0, 0, 0.38f), 5, event->rect());
        OutlineGeometry::drawDots(painter, dots_, color_, 3, event->rect());
    }

private:
    QRegion reach() const
    {
        QRegion region;
        if (shape_)
            for (const QRect& band : OutlineGeometry::bands(*shape_)) region += band;
        return region;
    }
};

const QColor& RecordingOutline::waiting()
{
    static const QColor color = DesignKit::AppColor::ink();
    return color;
}

const QColor& RecordingOutline::recording()
{
    static const QColor color = DesignKit::AppColor::record();
    return color;
}

namespace {

RecordingOutline::Screen screenOf(QScreen* screen)
{
    QRect g = screen->geometry();
    return {Rect(g.x(), g.y(), g.width(), g.height()), screen->devicePixelRatio()};
}

bool recordingOutlineContains(const Rect& rect, double x, double y)
{
    // The far edges are left out: with screens at 0 to 1920 and 1920 to 3840, x = 1920 lies on the
    // second alone.
    return x >= rect.minX() && x < rect.maxX() && y >= rect.minY() && y < rect.maxY();
}

RecordingOutline::Environment defaults()
{
    RecordingOutline::Environment environment;
    environment.tracker = [] { return WindowBoundsTracker::shared(); };
    environment.screens = [] {
        std::vector<RecordingOutline::Screen> screens;
        for (QScreen* screen : QGuiApplication::screens()) screens.push_back(screenOf(screen));
        return screens;
    };
    environment.mainScreen = []() -> std::optional<RecordingOutline::Screen> {
        if (QScreen* screen = QGuiApplication::primaryScreen()) return screenOf(screen);
        return std::nullopt;
    };
    environment.delay = [](double seconds, std::function<void()> work) {
        QTimer::singleShot(int(std::lround(seconds * 1000)), Qt::PreciseTimer, std::move(work));
    };
    return environment;
}

} // namespace

RecordingOutline::RecordingOutline() : RecordingOutline(defaults()) {}

RecordingOutline::RecordingOutline(Environment environment)
    : environment_(std::move(environment)), fade_(new QVariantAnimation(this)), tint_(new QVariantAnimation(this))
{
    // Empty members take the live form one by one, so a caller may replace just some of them. An
    // unset composited stays unset, and the window itself is asked.
    Environment fallback = defaults();
    if (!environment_.tracker) environment_.tracker = fallback.tracker;
    if (!environment_.screens) environment_.screens = fallback.screens;
    if (!environment_.mainScreen) environment_.mainScreen = fallback.mainScreen;
    if (!environment_.delay) environment_.delay = fallback.delay;
    // The line exists before any window does, so its colour and shape can be read before the first
    // show(); until then spareLine_ owns it.
    spareLine_ = std::make_unique<Line>();
    line_ = spareLine_.get();
    connect(fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) { setOpacity(value.toDouble()); });
    // The platform's usual time for a change of colour.
    tint_->setDuration(250);
    tint_->setEasingCurve(QEasingCurve::InOutQuad);
    connect(tint_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { line_->setColor(value.value<QColor>()); });
    // Steps are mixed in 8-bit channels; the last one is the colour itself.
    connect(tint_, &QVariantAnimation::finished, this, [this] { line_->setColor(tint_->endValue().value<QColor>()); });
}

RecordingOutline::~RecordingOutline()
{
    // They write to the window and the line, which go first.
    fade_->disconnect(this);
    tint_->disconnect(this);
    tint_->stop();
    boundsToken_.reset();
}

void RecordingOutline::show(const CaptureSource& source, std::optional<Screen> screen)
{
    if (!screen) screen = environment_.mainScreen();
    if (!screen) return;
    // Made at the first show and reused, so the level is read only then.
    if (!window_) {
        OverlayWindow::Options options;
        options.level = RecordingHUD::level;
        options.input = OverlayWindow::Input::clickThrough;
        window_ = std::make_unique<OverlayWindow>(options);
        line_->setParent(window_.get());
        // The window, as Qt parent, now owns the line, so spareLine_ must let go without deleting
        // it; line_ still points to it.
        spareLine_.release();
    }
    // Makes the delayed end of an earlier hide() stale, so it cannot take away the window shown
    // now.
    ++turn_;
    shown_ = true;
    boundsToken_.reset();
    kind_ = source.kind();
    area_ = source.area();
    // Ends a fade-out still under way.
    fade_->stop();
    tint_->stop();
    line_->setColor(waiting());
    line_->faded = false;
    line_->setVisible(!line_->isOut);
    // Geometry, dots and opacity are set before the window is shown, so it does not appear with
    // those of the last show.
    place(*screen);
    // Without a compositor nothing blends: the line is there at once.
    if (composited())
        fade(0, 1, 300);
    else
        setOpacity(1);
    window_->showAtLevel();
    if (auto* windowSource = std::get_if<CaptureSource::WindowSource>(&source.value)) {
        QPointer<RecordingOutline> self(this);
        boundsToken_ = environment_.tracker()->observe(windowSource->window.windowID, this,
            [self](const WindowBoundsTracker::Snapshot& snapshot) {
                if (self) self->follow(snapshot);
            });
    }
}

void RecordingOutline::light()
{
    if (!shown_) return;
    tint_->stop();
    if (!composited()) return line_->setColor(recording());
    // Starts from the colour on the line now, so a second call during the change goes on without a
    // jump.
    tint_->setStartValue(line_->color_);
    tint_->setEndValue(recording());
    tint_->start();
}

void RecordingOutline::hide()
{
    boundsToken_.reset();
    // A repeated call stops here, so the first one's turn and pending delay stand.
    if (!shown_ || !window_) return;
    shown_ = false;
    int t = ++turn_;
    if (composited()) {
        // Starts from the present opacity, so hiding during a fade-in does not jump to full first.
        // Its 180 ms end before the 200 ms delay below.
        fade(opacity_, 0, 180);
    } else {
        // Nothing blends: the line goes at once, while the window still leaves only after its turn.
        line_->faded = true;
        line_->setVisible(false);
        reshape();
    }
    QPointer<RecordingOutline> self(this);
    // Hides the window unless turn_ moved on: if hide() made it 2 and show() made it 3 within the
    // 0.2 seconds, t is still 2 and the window stays.
    environment_.delay(0.2, [self, t] {
        if (!self || self->turn_ != t || !self->window_) return;
        self->fade_->stop();
        self->tint_->stop();
        self->window_->hide();
    });
}

OverlayWindow* RecordingOutline::stage() const
{
    return shown_ ? window_.get() : nullptr;
}

void RecordingOutline::place(const Screen& screen)
{
    // draw() subtracts the display's origin, so this has to be set first.
    display_ = screen.geometry;
    window_->setGeometry(int(display_.x()), int(display_.y()), int(display_.width()), int(display_.height()));
    line_->scale = screen.scale;
    draw();
}

void RecordingOutline::draw()
{
    // From desktop coordinates to the window's own: an area at x = 2000 on a display starting at
    // 1920 is traced at 80.
    Rect local(area_.x() - display_.minX(), area_.y() - display_.minY(), area_.width(), area_.height());
    line_->trace(path(local, kind_, display_.size), display_.size);
    ++draws_;
    reshape();
}

void RecordingOutline::reshape()
{
    // Without a compositor the window is cut to the halo's dots, so the screen between them stays visible.
    if (window_ && !composited()) window_->setShape(line_->haloRegion());
}

bool RecordingOutline::composited() const
{
    // A value in the environment wins; otherwise the answer is no until there is a window.
    return environment_.composited.value_or(window_ && window_->composited());
}

void RecordingOutline::setOpacity(double opacity)
{
    opacity_ = opacity;
    if (window_) window_->setFade(opacity);
}

void RecordingOutline::fade(double from, double to, int milliseconds)
{
    fade_->stop();
    // Set at once, so the old opacity is not seen before the first step.
    setOpacity(from);
    fade_->setStartValue(from);
    fade_->setEndValue(to);
    fade_->setDuration(milliseconds);
    fade_->start();
}

void RecordingOutline::follow(const WindowBoundsTracker::Snapshot& snapshot)
{
    // Visibility is handled before the bounds, since a window may leave the screen or come back
    // without moving.
    bool out = !snapshot.isOnscreen;
    if (out != line_->isOut) {
        line_->isOut = out;
        line_->setVisible(!out && !line_->faded);
        reshape();
    }
    if (snapshot.bounds == area_) return;
    area_ = snapshot.bounds;
    // The centre decides the screen: a window from x = 1800 to 2200 has its centre at 2000, so it
    // goes with a display starting at 1920 though part of it lies before that.
    double x = area_.midX(), y = area_.midY();
    if (recordingOutlineContains(display_, x, y)) return draw();
    for (const Screen& screen : environment_.screens()) {
        if (!recordingOutlineContains(screen.geometry, x, y)) continue;
        if (!window_) return;
        return place(screen);
    }
    // A centre on no screen keeps the present display and traces relative to it.
    draw();
}

QColor RecordingOutline::dotColor() const { return line_->color_; }
bool RecordingOutline::lineHidden() const { return line_->isOut; }
QRegion RecordingOutline::windowShape() const { return line_->haloRegion(); }
double RecordingOutline::lineScale() const { return line_->scale; }
std::optional<OutlineShape> RecordingOutline::traced() const { return line_->shape_; }

std::unique_ptr<QWidget> RecordingOutline::sample(Size size, CaptureSource::Kind kind, bool lit)
{
    auto view = std::make_unique<QWidget>();
    view->setAttribute(Qt::WA_TranslucentBackground);
    view->resize(int(std::ceil(size.width)), int(std::ceil(size.height)));
    auto* line = new Line(view.get());
    line->setColor(lit ? recording() : waiting());
    Rect rect(0, 0, size.width, size.height);
    // A display is outlined along the sample's whole edge, other kinds as an inner rectangle
    // rounded outwards: 333 by 222 gives left 66, top 39, right 240 and bottom 151, so 174 by 112.
    if (kind != CaptureSource::Kind::display) {
        double left = std::floor(0.2 * size.width), top = std::floor(0.18 * size.height);
        double right = std::ceil(0.2 * size.width + 0.52 * size.width), bottom = std::ceil(0.18 * size.height + 0.5 * size.height);
        rect = Rect(left, top, right - left, bottom - top);
    }
    line->trace(path(rect, kind, size), size);
    return view;
}

} // namespace CaptureKit
