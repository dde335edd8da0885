#include "CaptureKit/RecordingOutline.h"

#include "CaptureKit/OverlayWindow.h"
#include "CaptureKit/RecordingHUD.h"

#include <DesignKit/AppColor.h>

#include <QBitmap>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace CaptureKit {

using FoundationKit::Rect;
using FoundationKit::Size;

// Two strokes of one rounded rectangle: a dark halo under coloured dots, one every whole-dot period.
class RecordingOutline::Line : public QWidget {
public:
    explicit Line(QWidget* parent = nullptr) : QWidget(parent)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void trace(std::optional<OutlineShape> shape, Size size)
    {
        setGeometry(0, 0, int(std::ceil(size.width)), int(std::ceil(size.height)));
        shape_ = shape;
        update();
    }
    void setColor(const QColor& color)
    {
        color_ = color;
        update();
    }

    // The halo's dots, where the window shows without a compositor; never empty, since an empty shape would
    // show the whole window.
    QRegion haloRegion() const
    {
        if (!shape_ || isOut || faded || width() <= 0 || height() <= 0) return QRegion(-10, -10, 1, 1);
        QImage image(size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        strokeHalo(painter, QColor(Qt::black));
        painter.end();
        QRegion region(QBitmap::fromImage(image.createAlphaMask()));
        return region.isEmpty() ? QRegion(-10, -10, 1, 1) : region;
    }

    std::optional<OutlineShape> shape_;
    QColor color_ = RecordingOutline::waiting();
    double scale = 2;
    bool isOut = false;
    bool faded = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!shape_) return;
        QPainter painter(this);
        strokeHalo(painter, QColor::fromRgbF(0, 0, 0, 0.38f));
        stroke(painter, color_, 3);
    }

private:
    void strokeHalo(QPainter& painter, const QColor& color) const { stroke(painter, color, 5); }
    void stroke(QPainter& painter, const QColor& color, double width) const
    {
        painter.setRenderHint(QPainter::Antialiasing);
        const Rect& r = shape_->rect;
        QPainterPath outline;
        outline.addRoundedRect(QRectF(r.x(), r.y(), r.width(), r.height()), shape_->radius, shape_->radius);
        double period = OutlineGeometry::gap(r, shape_->radius);
        // Dashes count in pen widths; both strokes start at the same point, so each dot sits on its halo.
        QPen pen(color, width, Qt::CustomDashLine, Qt::RoundCap);
        pen.setDashPattern({0.01 / width, (period - 0.01) / width});
        painter.setPen(pen);
        painter.drawPath(outline);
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

bool contains(const Rect& rect, double x, double y)
{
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

RecordingOutline::RecordingOutline(Environment environment) : environment_(std::move(environment))
{
    Environment fallback = defaults();
    if (!environment_.tracker) environment_.tracker = fallback.tracker;
    if (!environment_.screens) environment_.screens = fallback.screens;
    if (!environment_.mainScreen) environment_.mainScreen = fallback.mainScreen;
    if (!environment_.delay) environment_.delay = fallback.delay;
    spareLine_ = std::make_unique<Line>();
    line_ = spareLine_.get();
}

RecordingOutline::~RecordingOutline()
{
    boundsToken_.reset();
}

void RecordingOutline::show(const CaptureSource& source, std::optional<Screen> screen)
{
    if (!screen) screen = environment_.mainScreen();
    if (!screen) return;
    if (!window_) {
        OverlayWindow::Options options;
        options.level = RecordingHUD::level;
        options.input = OverlayWindow::Input::clickThrough;
        window_ = std::make_unique<OverlayWindow>(options);
        line_->setParent(window_.get());
        spareLine_.release();
    }
    ++turn_;
    shown_ = true;
    boundsToken_.reset();
    kind_ = source.kind();
    area_ = source.area();
    line_->setColor(waiting());
    line_->faded = false;
    line_->setVisible(!line_->isOut);
    place(*screen);
    // Without a compositor the 0.3 s fade-in is immediate.
    window_->setFade(1);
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
    line_->setColor(recording());
}

void RecordingOutline::hide()
{
    boundsToken_.reset();
    if (!shown_ || !window_) return;
    shown_ = false;
    int t = ++turn_;
    // The 0.18 s fade-out is immediate here; the window still leaves only after 0.2 s.
    line_->faded = true;
    line_->setVisible(false);
    reshape();
    QPointer<RecordingOutline> self(this);
    environment_.delay(0.2, [self, t] {
        if (self && self->turn_ == t && self->window_) self->window_->hide();
    });
}

OverlayWindow* RecordingOutline::stage() const
{
    return shown_ ? window_.get() : nullptr;
}

void RecordingOutline::place(const Screen& screen)
{
    display_ = screen.geometry;
    window_->setGeometry(int(display_.x()), int(display_.y()), int(display_.width()), int(display_.height()));
    line_->scale = screen.scale;
    draw();
}

void RecordingOutline::draw()
{
    Rect local(area_.x() - display_.minX(), area_.y() - display_.minY(), area_.width(), area_.height());
    line_->trace(path(local, kind_, display_.size), display_.size);
    ++draws_;
    reshape();
}

void RecordingOutline::reshape()
{
    // Without a compositor the window is cut to the halo's dots, so the screen between them stays visible.
    if (window_ && !window_->composited()) window_->setShape(line_->haloRegion());
}

void RecordingOutline::follow(const WindowBoundsTracker::Snapshot& snapshot)
{
    bool out = !snapshot.isOnscreen;
    if (out != line_->isOut) {
        line_->isOut = out;
        line_->setVisible(!out && !line_->faded);
        reshape();
    }
    if (snapshot.bounds == area_) return;
    area_ = snapshot.bounds;
    double x = area_.midX(), y = area_.midY();
    if (contains(display_, x, y)) return draw();
    for (const Screen& screen : environment_.screens()) {
        if (!contains(screen.geometry, x, y)) continue;
        if (!window_) return;
        return place(screen);
    }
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
    if (kind != CaptureSource::Kind::display) {
        double left = std::floor(0.2 * size.width), top = std::floor(0.18 * size.height);
        double right = std::ceil(0.2 * size.width + 0.52 * size.width), bottom = std::ceil(0.18 * size.height + 0.5 * size.height);
        rect = Rect(left, top, right - left, bottom - top);
    }
    line->trace(path(rect, kind, size), size);
    return view;
}

} // namespace CaptureKit
