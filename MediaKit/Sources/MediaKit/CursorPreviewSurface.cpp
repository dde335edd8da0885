/*
 * Shows a pointer style at work in a fixed-height strip, either as a looping sample or under the
 * user's own mouse. Setters and mouse handlers store state and ask for a repaint, as the frame
 * timer does; paintEvent reads the time once and stacks ground, pointer, captions and border.
 * Ground, border, captions and chips are kept as images and copied until what they depend on
 * changes. The timer starts and stops only in updateRunning, so a change of visibility or window
 * activation has to reach it.
 */
#include <MediaKit/CursorPreviewSurface.h>

#include <MediaKit/CursorPreviewSample.h>
#include <MediaKit/CursorRenderer.h>

#include <DesignKit/AppColor.h>
#include <DesignKit/AppFont.h>
#include <DesignKit/AppRadius.h>
#include <DesignKit/AppSpacing.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/DotGround.h>
#include <DesignKit/Painting.h>
#include <DesignKit/TextPainting.h>

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace MediaKit {

using namespace DesignKit;

namespace {

constexpr double groundPitch = 14;
constexpr double chipRadius = 4;
constexpr double toggleRadius = 5;

// A small widget's picture, painted again only when its size, scale or state changes: the strip repaints its
// chips with every frame.
class PaintedOnce {
public:
    // Size, scale and state are the whole cache key, so whatever else paint reads has to stay
    // fixed. The returned reference is to the kept image, which the next call may replace.
    template <typename Paint>
    const QImage& of(const QWidget* widget, bool state, Paint paint)
    {
        const double device = widget->devicePixelRatioF();
        if (image_.isNull() || size_ != widget->size() || device != image_.devicePixelRatio() || state != state_) {
            size_ = widget->size();
            state_ = state;
            // The size in device pixels is rounded: a 41 by 15 widget at scale 1.5 gets a 62 by 23
            // image.
            image_ = QImage(size_ * device, QImage::Format_ARGB32_Premultiplied);
            // With the ratio set, paint works in widget units and the finished image is drawn back
            // at the widget's own size.
            image_.setDevicePixelRatio(device);
            // A new QImage holds undefined pixels, so it is cleared before anything translucent is
            // painted on it.
            image_.fill(Qt::transparent);
            QPainter painter(&image_);
            paint(painter);
        }
        return image_;
    }

private:
    QImage image_;
    QSize size_;
    bool state_ = false;
};

// One of the two mode chips: a word in the tag style, on an ink plate while it is the mode shown.
class ModeChip : public QAbstractButton {
public:
    ModeChip(const QString& title, QWidget* parent) : QAbstractButton(parent)
    {
        setText(title);
        setAccessibleName(title);
        setCheckable(true);
        // Auto-exclusive works among buttons of one parent, so both chips have to be children of
        // the same toggle.
        setAutoExclusive(true);
        // Reached with the Tab key only; a click on a chip leaves the keyboard focus where it was.
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::ArrowCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        // Measured at the active weight, so a chip keeps its width when chosen.
        const QFont widest = textStyle(AppTextStyle::tag, QFont::DemiBold);
        const double sideways = rawValue(AppSpacing::sm), upright = rawValue(AppSpacing::xxxs);
        // Rounded up, so a fractional text width does not cut the last letter.
        return {int(std::ceil(textWidth(text(), widest) + 2 * sideways)),
                int(std::ceil(QFontMetricsF(widest).height() + 2 * upright))};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const bool active = isChecked();
        QPainter painter(this);
        // The checked state is also the cache key, so choosing a chip repaints its picture and
        // plain frames copy it.
        painter.drawImage(QPointF(0, 0), look_.of(this, active, [&](QPainter& p) {
            const QRectF bounds = rect();
            if (active) fillRounded(p, bounds, chipRadius, AppColor::ink());
            drawCentredText(p, bounds, text(), textStyle(AppTextStyle::tag, active ? QFont::DemiBold : QFont::Medium),
                            active ? AppColor::canvas() : AppColor::secondary());
        }));
    }

private:
    PaintedOnce look_;
};

// The plate that holds the two chips: canvas, mostly opaque, with a hairline.
class ModeToggle : public QWidget {
public:
    explicit ModeToggle(QWidget* parent) : QWidget(parent)
    {
        auto* row = new QHBoxLayout(this);
        const int inset = int(rawValue(AppSpacing::xxxs));
        row->setContentsMargins(inset, inset, inset, inset);
        row->setSpacing(2);
        // The layout holds the plate at its size hint, the width placeToggle counts on.
        row->setSizeConstraint(QLayout::SetFixedSize);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The plate has one look, so its state is a constant and only size or scale repaints it.
        painter.drawImage(QPointF(0, 0), look_.of(this, false, [&](QPainter& p) {
            fillRounded(p, rect(), toggleRadius, AppColor::withOpacity(AppColor::canvas(), 0.85));
            strokeRoundedInside(p, rect(), toggleRadius, AppColor::line());
        }));
    }

private:
    PaintedOnce look_;
};

} // namespace

// The looks argument is moved from, so lookKey_ is built from the member looks_, which is declared
// earlier and therefore initialised first.
CursorPreviewSurface::CursorPreviewSurface(RodeDid::CursorStyle style, Pictures pictures, Looks looks,
                                           CursorImages images, QString sample, QString hiddenLabel,
                                           QString autoLabel, QString tryLabel, QWidget* parent, Clock now)
    : QWidget(parent), style_(std::move(style)), pictures_(std::move(pictures)), looks_(std::move(looks)),
      lookKey_(CursorPreviewSample::lookKey(looks_)), images_(std::move(images)), sample_(std::move(sample)),
      hiddenLabel_(std::move(hiddenLabel)), now_(std::move(now))
{
    // Both times need a real reading, since frameTime returns frozenAt_ until the timer first
    // runs. The parameter named now hides the method and has been moved from, hence this->.
    lastPainted_ = frozenAt_ = this->now();
    setFixedHeight(stripHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Without tracking, Qt sends move events only while a button is held, and the pointer could
    // not follow a free mouse.
    setMouseTracking(true);
    // The rounded corners are left unpainted, so Qt has to supply the background behind them.
    setAttribute(Qt::WA_OpaquePaintEvent, false);

    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(frameInterval);
    connect(&timer_, &QTimer::timeout, this, qOverload<>(&QWidget::update));

    toggle_ = new ModeToggle(this);
    autoChip_ = new ModeChip(autoLabel, toggle_);
    tryChip_ = new ModeChip(tryLabel, toggle_);
    toggle_->layout()->addWidget(autoChip_);
    toggle_->layout()->addWidget(tryChip_);
    autoChip_->setChecked(true);
    // clicked comes from a user's click and not from setChecked, so the setChecked calls in
    // setTrying do not lead back here.
    connect(autoChip_, &QAbstractButton::clicked, this, [this] { setTrying(false); });
    connect(tryChip_, &QAbstractButton::clicked, this, [this] { setTrying(true); });
    toggle_->setVisible(style_.isVisible);
    // Sized before placing, because the toggle's position is worked out from its width.
    toggle_->adjustSize();
    placeToggle();
}

QSize CursorPreviewSurface::sizeHint() const { return {int(CursorPreviewSample::unitWidth), stripHeight}; }

QSize CursorPreviewSurface::minimumSizeHint() const
{
    return {toggle_->sizeHint().width() + 2 * int(rawValue(AppSpacing::sm)), stripHeight};
}

void CursorPreviewSurface::setStyle(const RodeDid::CursorStyle& style)
{
    // Compared before style_ is overwritten. Of the style, only smoothing goes into the sample
    // path; the rest is read at each drawing.
    const bool smoothingChanged = style.smoothing != style_.smoothing;
    style_ = style;
    // The mode stays as it was while the switch is hidden.
    toggle_->setVisible(style_.isVisible);
    // A hidden strip skips the refresh, as showEvent makes up for it.
    if (smoothingChanged && isVisible()) refreshPathCache();
    updateRunning();
    // Needed even so, since a stopped timer brings no further repaint.
    update();
}

void CursorPreviewSurface::setTake(Pictures pictures, Looks looks, CursorImages images)
{
    pictures_ = std::move(pictures);
    looks_ = std::move(looks);
    images_ = std::move(images);
    auto key = CursorPreviewSample::lookKey(looks_);
    // The path depends on the looks through this key alone, so a take with the same chosen
    // pictures keeps its paths. lookKey_ has to change together with looks_, because drawFrame
    // searches the cache by it.
    if (key != lookKey_) {
        lookKey_ = std::move(key);
        if (isVisible()) refreshPathCache();
    }
    update();
}

// Hover point and recorded clicks are left alone, so an effect begun in one mode runs out in the
// other.
void CursorPreviewSurface::setTrying(bool trying)
{
    trying_ = trying;
    autoChip_->setChecked(!trying);
    tryChip_->setChecked(trying);
    update();
}

// The pause is not subtracted: after it the loop goes on from where the clock now stands, not from
// the frozen frame.
double CursorPreviewSurface::frameTime() const { return timer_.isActive() ? now() : frozenAt_; }

void CursorPreviewSurface::refreshPathCache() { paths_.refresh(style_.smoothing, looks_); }

void CursorPreviewSurface::updateRunning()
{
    const bool run = style_.isVisible && isVisible() && isActiveWindow();
    // Starting a running timer would begin its interval anew, so a quick series of style changes
    // could hold back the frames.
    if (run == timer_.isActive()) return;
    if (run) {
        timer_.start();
        // Draws at once instead of waiting 17 ms for the first tick.
        update();
    } else {
        // The picture freezes on the frame last shown.
        frozenAt_ = lastPainted_;
        timer_.stop();
    }
}

void CursorPreviewSurface::placeToggle()
{
    const int inset = int(rawValue(AppSpacing::sm));
    // Keeps the toggle at the top right: with a strip of 420, a toggle of 100 and an inset of 8, x
    // is 312.
    toggle_->move(width() - inset - toggle_->width(), inset);
}

void CursorPreviewSurface::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeToggle();
}

void CursorPreviewSurface::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Catches up on smoothing or looks changed while hidden, before the first frame asks for a
    // path.
    refreshPathCache();
    updateRunning();
}

void CursorPreviewSurface::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    updateRunning();
}

void CursorPreviewSurface::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) updateRunning();
}

void CursorPreviewSurface::mousePressEvent(QMouseEvent* event)
{
    // Other buttons go to the base class, which ignores them so that a parent may handle them. The
    // left press is accepted here, which also brings its release to this widget.
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    hover_ = event->position();
    update();
}

void CursorPreviewSurface::mouseMoveEvent(QMouseEvent* event)
{
    hover_ = event->position();
    update();
}

void CursorPreviewSurface::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    // The click is kept in widget units, unlike the fractions drawFrame makes from the hover
    // point.
    hover_ = event->position();
    // Recorded on release, in either mode; the old ones go only now.
    clicks_.release(now(), {event->position().x(), event->position().y()});
    update();
}

void CursorPreviewSurface::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // Without a hover point drawFrame plays the loop, even in the trying mode.
    hover_.reset();
    update();
}

void CursorPreviewSurface::paintEvent(QPaintEvent*)
{
    const double time = frameTime();
    // Noted at every paint, because updateRunning freezes the strip on this time.
    lastPainted_ = time;
    QPainter painter(this);
    const QRectF bounds = rect();
    makeGround(bounds.size());
    painter.drawImage(QPointF(0, 0), ground_);
    painter.save();
    // Keeps the pointer and its click effects inside the rounded corners; the clip is lifted
    // before captions and border.
    clipRounded(painter, bounds, AppRadius::box);
    drawFrame(painter, time);
    painter.restore();
    drawCaptions(painter);
    // The border lies over the pointer; only its edges are copied, the middle of its picture is empty.
    const double edge = rawValue(AppRadius::box);
    // Targets are in widget units and sources in image pixels, hence the factor d: at d 2 with an
    // edge of 10, the bottom band (0, 76, 420, 10) of a 420 by 86 strip reads (0, 152, 840, 20).
    // The side bands leave out the corners, whose translucent pixels would otherwise be laid down
    // twice.
    const double w = bounds.width(), h = bounds.height(), d = border_.devicePixelRatio();
    for (const QRectF& part : {QRectF(0, 0, w, edge), QRectF(0, h - edge, w, edge), QRectF(0, edge, edge, h - 2 * edge),
                               QRectF(w - edge, edge, edge, h - 2 * edge)})
        painter.drawImage(part, border_, QRectF(part.topLeft() * d, part.size() * d));
}

void CursorPreviewSurface::makeGround(QSizeF size)
{
    // Made once per size and scale: a few hundred antialiased dots and a rounded outline would otherwise be the
    // costliest part of every frame.
    const double device = devicePixelRatioF();
    // The first call does not match, as a default QSizeF is -1 by -1.
    if (size == groundSize_ && device == ground_.devicePixelRatio()) return;
    groundSize_ = size;
    const QRectF bounds(QPointF(0, 0), size);
    const auto layer = [&] {
        QImage image((size * device).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(device);
        image.fill(Qt::transparent);
        return image;
    };
    ground_ = layer();
    {
        QPainter p(&ground_);
        clipRounded(p, bounds, AppRadius::box);
        p.fillRect(bounds, AppColor::raised());
        p.fillPath(DotGround::dotsPath(size, groundPitch), AppColor::withOpacity(AppColor::light(), 0.09));
    }
    // Kept apart from the ground because the pointer is drawn between the two.
    border_ = layer();
    QPainter p(&border_);
    strokeRoundedInside(p, bounds, rawValue(AppRadius::box), AppColor::line());
}

void CursorPreviewSurface::drawFrame(QPainter& painter, double now)
{
    const double w = width(), h = height();
    const auto target = CursorPreviewSample::target({w, h}, devicePixelRatioF());
    // Positive sizes are needed for the division into fractions: a mouse at (105, 43) in a 420 by
    // 86 strip becomes (0.25, 0.5).
    if (trying_ && hover_ && w > 0 && h > 0) {
        // The pointer sits on the mouse and shows pressed just after a click; clicks draw their own effects.
        const auto path = CursorPreviewSample::hoverPath({hover_->x() / w, hover_->y() / h}, clicks_.pressed(now), looks_);
        CursorRenderer::draw(path, pictures_, CursorPreviewSample::hoverStyle(style_), images_, 0.5, painter, target);
    } else {
        const double at = CursorPreviewSample::loopTime(now);
        // The cache is asked by smoothing and look key; when it keeps nothing for them, the frame
        // is still drawn from a path obtained on the spot.
        if (const auto* kept = paths_.kept(style_.smoothing, lookKey_)) {
            CursorRenderer::draw(*kept, pictures_, style_, images_, at, painter, target);
        } else {
            const auto fresh = paths_.activePath(style_.smoothing, looks_);
            CursorRenderer::draw(fresh, pictures_, style_, images_, at, painter, target);
        }
    }
    // Drawn after the pointer and so above it, while the loop's own clicks lie under it.
    if (style_.isVisible && style_.click != RodeDid::CursorStyle::ClickEffect::none)
        drawManualClicks(painter, now, target.unit);
}

void CursorPreviewSurface::drawManualClicks(QPainter& painter, double now, double unit)
{
    if (!(width() > 0 && height() > 0)) return;
    // The same product the renderer uses, so both kinds of click match in size: a 630 wide strip
    // has unit 1.5, and with size 2 k is 3.
    const double k = unit * style_.size;
    for (const auto& effect : clicks_.effects(now))
        CursorRenderer::drawClick(painter, style_.click, style_.tint, QPointF(effect.centre.x, effect.centre.y),
                                  effect.progress, k);
}

void CursorPreviewSurface::drawCaptions(QPainter& painter)
{
    // The captions change only with the size, the scale and whether the pointer shows: painted once into a layer
    // whose lettered bands are copied each frame.
    const QSizeF size = this->size();
    const double device = devicePixelRatioF();
    const bool hidden = !style_.isVisible;
    // The two texts are not compared, since they are set only in the constructor.
    if (captions_.isNull() || captionsSize_ != size || captions_.devicePixelRatio() != device || captionsHidden_ != hidden) {
        captionsSize_ = size;
        captionsHidden_ = hidden;
        captions_ = QImage((size * device).toSize(), QImage::Format_ARGB32_Premultiplied);
        captions_.setDevicePixelRatio(device);
        captions_.fill(Qt::transparent);
        QPainter p(&captions_);
        p.setRenderHint(QPainter::TextAntialiasing);
        if (hidden)
            drawCentredText(p, QRectF(QPointF(0, 0), size), hiddenLabel_,
                            textStyle(AppTextStyle::label, QFont::DemiBold), AppColor::note());
        // Capitals applied to the string, as the kit's text painting does, so measuring and drawing agree.
        QFont font = caps(7.5, QFont::Medium, 0.7);
        font.setCapitalization(QFont::MixedCase);
        p.setFont(font);
        p.setPen(AppColor::faint());
        // The y is the baseline, raised by the descent so that the letters end 7 above the bottom:
        // with height 86 and descent 2 it is 77.
        p.drawText(QPointF(9, size.height() - 7 - QFontMetricsF(font).descent()), sample_.toUpper());
    }
    // Lettering has to fit these 24 high bands, as nothing outside them is copied. At height 86
    // they cover 62 to 86 and, for the hidden label, 31 to 55 around the middle.
    const double w = size.width(), h = size.height(), band = 24;
    std::vector<QRectF> parts{QRectF(0, h - band, w, band)};
    if (hidden) parts.emplace_back(0, h / 2 - band / 2, w, band);
    for (const QRectF& part : parts)
        painter.drawImage(part, captions_, QRectF(part.topLeft() * device, part.size() * device));
}

} // namespace MediaKit
