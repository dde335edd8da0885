#include "CaptureKit/RecordingHUD.h"

#include "CaptureKit/HUDView.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <cmath>

namespace CaptureKit {
using FoundationKit::Point;
using FoundationKit::Rect;
using FoundationKit::Size;

namespace {

QRect toQRect(const Rect& rect)
{
    return QRect(int(std::lround(rect.x())), int(std::lround(rect.y())), int(std::lround(rect.width())),
                 int(std::lround(rect.height())));
}

Rect toRect(const QRect& rect)
{
    return Rect(rect.x(), rect.y(), rect.width(), rect.height());
}

HUDScreen screenInfo(const QScreen& screen)
{
    return HUDScreen{toRect(screen.geometry()), toRect(screen.availableGeometry())};
}

// Runs `then` once a window just shown has drawn itself, or after a while when it never does (a window covered
// whole is given nothing to draw).
class AfterDrawn : public QObject {
public:
    AfterDrawn(QWidget* window, std::function<void()> then) : then_(std::move(then))
    {
        window->installEventFilter(this);
        QTimer::singleShot(100, this, [this] { run(); });
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The window's pixels reach the screen when the paint it is part of ends; what is queued now runs after.
        if (event->type() == QEvent::Paint) QTimer::singleShot(0, this, [this] { run(); });
        return false;
    }

private:
    void run()
    {
        if (!then_) return;
        auto then = std::move(then_);
        then_ = nullptr;
        then();
        deleteLater();
    }
    std::function<void()> then_;
};

} // namespace

RecordingHUD::Content RecordingHUD::Content::hudView()
{
    return Content{
        [](const RecordingPhase& phase, const std::shared_ptr<HUDModel>& model) -> QWidget* {
            return new HUDView(phase, model);
        },
        [](QWidget* view, const RecordingPhase& phase) { static_cast<HUDView*>(view)->setPhase(phase); },
    };
}

RecordingHUD::RecordingHUD(std::shared_ptr<HUDClock> clock, Content content)
    : model_(std::make_shared<HUDModel>()), clock_(std::move(clock)), content_(std::move(content))
{
    ruler_.reset(content_.make(phase_, model_));
}

RecordingHUD::~RecordingHUD() = default;

std::optional<RecordingHUD::Travelling> RecordingHUD::travelling() const
{
    if (!flying_ || !runway_ || !rider_) return std::nullopt;
    return Travelling{runway_.get(), rider_};
}

Size RecordingHUD::measure()
{
    content_.set(ruler_.get(), phase_);
    QSize wanted = ruler_->sizeHint();
    return Size{double(std::max(0, wanted.width())), double(std::max(0, wanted.height()))};
}

void RecordingHUD::place(OverlayWindow& window, const Rect& frame)
{
    window.setGeometry(toQRect(frame));
}

void RecordingHUD::make()
{
    OverlayWindow::Options options;
    options.level = level;
    options.movableByBackground = true;
    panel_ = std::make_unique<OverlayWindow>(options);
    panel_->setWindowTitle(QStringLiteral("Vantrel recording panel"));
    host_ = content_.make(phase_, model_);
    host_->setParent(panel_.get());
    host_->move(0, 0);
}

void RecordingHUD::show(const RecordingPhase& phase, QScreen* screen, bool centred)
{
    if (!panel_) make();
    if (flying_) {
        if (!centred) {
            // The flight goes on and lands with the new content.
            phase_ = phase;
            if (rider_) {
                // The rider keeps its frame: the panel lands on its centre and lower edge at the new size.
                content_.set(rider_, phase_);
                riderShape_ = OverlayWindow::drawnRegion(rider_);
                fitRunway();
            }
            return;
        }
        settle();
    }
    if (!host_) return;

    QScreen* target = screen;
    if (!target && panel_->testAttribute(Qt::WA_WState_Created))
        target = QGuiApplication::screenAt(panel_->geometry().center());
    if (!target) target = QGuiApplication::primaryScreen();
    if (!target) return;

    const bool wasVisible = panel_->isVisible();
    const HUDScreen shown = screenInfo(*target);
    phase_ = phase;
    const Size size = measure();
    std::optional<Rect> current;
    if (wasVisible) current = toRect(panel_->geometry());
    const HUDFlight::Plan plan = HUDFlight::plan(current, centred_, shown, size, centred);
    if (plan.flightStart) {
        centred_ = false;
        fly(*plan.flightStart, shown, wasVisible);
        return;
    }
    content_.set(host_, phase_);
    host_->resize(int(size.width), int(size.height));
    place(*panel_, plan.frame);
    centred_ = centred;
    panel_->setFade(1);
    panel_->showAtLevel();
    panel_->fitShapeToContent();
}

void RecordingHUD::fly(Point start, const HUDScreen& screen, bool leaving)
{
    if (!runway_) {
        OverlayWindow::Options options;
        options.level = level;
        options.input = OverlayWindow::Input::clickThrough;
        runway_ = std::make_unique<OverlayWindow>(options);
        runway_->setWindowTitle(QStringLiteral("Vantrel recording panel flight"));
        stage_ = new QWidget(runway_.get());
    }
    if (!rider_) {
        rider_ = content_.make(phase_, model_);
        rider_->setParent(stage_);
        rider_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    content_.set(rider_, phase_);
    const Size size = measure();

    course_ = HUDFlight::course(start, screen.visible, size);
    place(*runway_, course_.runway);
    stage_->resize(int(course_.runway.width()), int(course_.runway.height()));
    rider_->setGeometry(toQRect(course_.rider));
    riderShape_ = OverlayWindow::drawnRegion(rider_);

    flying_ = true;
    const std::int64_t number = ++flight_;
    setOff_ = clock_->now();
    leaving_ = leaving;
    step(number);
    runway_->showAtLevel();
    if (leaving && !panel_->composited()) {
        // Nothing fades: the card goes once the flying bar is drawn, never a moment before.
        QPointer<RecordingHUD> self(this);
        new AfterDrawn(runway_.get(), [self, number] {
            if (self && self->flying_ && self->flight_ == number && self->panel_) self->panel_->hide();
        });
    }

    QPointer<RecordingHUD> self(this);
    if (leaving) {
        clock_->after(handover + HUDFlight::slack, [self, number] {
            if (self && self->flying_ && self->flight_ == number && self->panel_) self->panel_->hide();
        });
    }
    clock_->after(travel + HUDFlight::slack, [self, number] {
        if (self && self->flying_ && self->flight_ == number) self->settle();
    });
}

void RecordingHUD::step(std::int64_t number)
{
    if (!flying_ || flight_ != number || !stage_) return;
    double elapsed = 0;
    QPoint offset;
    auto place = [&] {
        elapsed = clock_->now() - setOff_;
        const Point at = HUDFlight::riderAt(course_, elapsed);
        offset = QPoint(int(std::lround(at.x - course_.rider.x())), int(std::lround(at.y - course_.rider.y())));
        runway_->setFade(HUDFlight::appearing(elapsed));
        if (leaving_ && panel_->composited()) panel_->setFade(1 - HUDFlight::appearing(elapsed));
        stage_->move(offset);
        fitRunway();
    };
    if (runway_->composited() || !runway_->isVisible()) {
        place();
    } else {
        // The runway's new shape and the bar drawn under it reach the screen together: between the two, the
        // shape would show what was there before. The time is read once the server is ours: a busy server
        // would otherwise show the bar where it was due when the wait began.
        // Only where the bar was and where it is now are drawn again, not the whole way down.
        const QRect was(stage_->pos() + rider_->pos(), rider_->size());
        OverlayWindow::withServerHeld([&] {
            place();
            runway_->repaint(QRegion(was) | QRect(stage_->pos() + rider_->pos(), rider_->size()));
        });
    }
    if (elapsed >= travel) return;
    QPointer<RecordingHUD> self(this);
    // Steps keep to the flight's own clock: a step late by the event loop does not push every later one back.
    const double interval = HUDFlight::frameInterval;
    double wait = (std::floor(elapsed / interval) + 1) * interval - elapsed;
    // A step run right on its time may read it a hair early: the next one is still a whole step away.
    if (wait < interval / 2) wait += interval;
    clock_->after(wait, [self, number] {
        if (self) self->step(number);
    });
}

void RecordingHUD::fitRunway()
{
    if (!runway_ || runway_->composited() || !rider_ || !stage_) return;
    // The runway is exactly the flying bar, wherever it is now.
    QRegion shape = riderShape_.translated(stage_->pos() + rider_->pos());
    runway_->setShape(shape.isEmpty() ? QRegion(-1, -1, 1, 1) : shape);
}

void RecordingHUD::settle()
{
    if (!flying_ || !panel_ || !host_ || !runway_ || !rider_) return;
    flying_ = false;
    leaving_ = false;
    panel_->setFade(1);
    content_.set(host_, phase_);
    const Size size = measure();
    host_->resize(int(size.width), int(size.height));

    const QRect rider = rider_->geometry().translated(runway_->geometry().topLeft());
    place(*panel_, HUDFlight::landing(toRect(rider), size));
    const bool wasShown = panel_->isVisible();
    panel_->showAtLevel();
    panel_->fitShapeToContent();
    const std::int64_t number = flight_;
    if (panel_->composited() || wasShown) {
        runway_->hide();
        stage_->move(0, 0);
        return;
    }
    // Without a compositor the runway goes once the panel is drawn: the bar is never missing between.
    QPointer<RecordingHUD> self(this);
    new AfterDrawn(panel_.get(), [self, number] {
        if (!self || self->flying_ || self->flight_ != number || !self->runway_) return;
        self->runway_->hide();
        self->stage_->move(0, 0);
    });
}

void RecordingHUD::hide()
{
    flying_ = false;
    ++flight_;
    leaving_ = false;
    if (runway_) runway_->hide();
    if (stage_) stage_->move(0, 0);
    if (panel_) {
        panel_->setFade(1);
        panel_->hide();
    }
    centred_ = false;
}

} // namespace CaptureKit
