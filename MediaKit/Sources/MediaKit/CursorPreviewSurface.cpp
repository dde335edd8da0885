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

// One of the two mode chips: a word in the tag style, on an ink plate while it is the mode shown.
class ModeChip : public QAbstractButton {
public:
    ModeChip(const QString& title, QWidget* parent) : QAbstractButton(parent)
    {
        setText(title);
        setAccessibleName(title);
        setCheckable(true);
        setAutoExclusive(true);
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::ArrowCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        // Measured at the active weight, so a chip keeps its width when chosen.
        const QFont widest = textStyle(AppTextStyle::tag, QFont::DemiBold);
        const double sideways = rawValue(AppSpacing::sm), upright = rawValue(AppSpacing::xxxs);
        return {int(std::ceil(textWidth(text(), widest) + 2 * sideways)),
                int(std::ceil(QFontMetricsF(widest).height() + 2 * upright))};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const bool active = isChecked();
        const QRectF bounds = rect();
        if (active) fillRounded(painter, bounds, chipRadius, AppColor::ink());
        drawCentredText(painter, bounds, text(), textStyle(AppTextStyle::tag, active ? QFont::DemiBold : QFont::Medium),
                        active ? AppColor::canvas() : AppColor::secondary());
    }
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
        row->setSizeConstraint(QLayout::SetFixedSize);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        fillRounded(painter, rect(), toggleRadius, AppColor::withOpacity(AppColor::canvas(), 0.85));
        strokeRoundedInside(painter, rect(), toggleRadius, AppColor::line());
    }
};

} // namespace

CursorPreviewSurface::CursorPreviewSurface(RodeDid::CursorStyle style, Pictures pictures, Looks looks,
                                           CursorImages images, QString sample, QString hiddenLabel,
                                           QString autoLabel, QString tryLabel, QWidget* parent, Clock now)
    : QWidget(parent), style_(std::move(style)), pictures_(std::move(pictures)), looks_(std::move(looks)),
      lookKey_(CursorPreviewSample::lookKey(looks_)), images_(std::move(images)), sample_(std::move(sample)),
      hiddenLabel_(std::move(hiddenLabel)), now_(std::move(now))
{
    lastPainted_ = frozenAt_ = this->now();
    setFixedHeight(stripHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMouseTracking(true);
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
    connect(autoChip_, &QAbstractButton::clicked, this, [this] { setTrying(false); });
    connect(tryChip_, &QAbstractButton::clicked, this, [this] { setTrying(true); });
    toggle_->setVisible(style_.isVisible);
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
    const bool smoothingChanged = style.smoothing != style_.smoothing;
    style_ = style;
    // The mode stays as it was while the switch is hidden.
    toggle_->setVisible(style_.isVisible);
    if (smoothingChanged && isVisible()) refreshPathCache();
    updateRunning();
    update();
}

void CursorPreviewSurface::setTake(Pictures pictures, Looks looks, CursorImages images)
{
    pictures_ = std::move(pictures);
    looks_ = std::move(looks);
    images_ = std::move(images);
    auto key = CursorPreviewSample::lookKey(looks_);
    if (key != lookKey_) {
        lookKey_ = std::move(key);
        if (isVisible()) refreshPathCache();
    }
    update();
}

void CursorPreviewSurface::setTrying(bool trying)
{
    trying_ = trying;
    autoChip_->setChecked(!trying);
    tryChip_->setChecked(trying);
    update();
}

double CursorPreviewSurface::frameTime() const { return timer_.isActive() ? now() : frozenAt_; }

void CursorPreviewSurface::refreshPathCache() { paths_.refresh(style_.smoothing, looks_); }

void CursorPreviewSurface::updateRunning()
{
    const bool run = style_.isVisible && isVisible() && isActiveWindow();
    if (run == timer_.isActive()) return;
    if (run) {
        timer_.start();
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
    hover_ = event->position();
    // Recorded on release, in either mode; the old ones go only now.
    clicks_.release(now(), {event->position().x(), event->position().y()});
    update();
}

void CursorPreviewSurface::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    hover_.reset();
    update();
}

void CursorPreviewSurface::paintEvent(QPaintEvent*)
{
    const double time = frameTime();
    lastPainted_ = time;
    QPainter painter(this);
    const QRectF bounds = rect();
    painter.save();
    clipRounded(painter, bounds, AppRadius::box);
    paintGround(painter, bounds.size());
    drawFrame(painter, time);
    drawCaptions(painter);
    painter.restore();
    strokeRoundedInside(painter, bounds, rawValue(AppRadius::box), AppColor::line());
}

void CursorPreviewSurface::paintGround(QPainter& painter, QSizeF size)
{
    if (size != groundSize_) {
        groundSize_ = size;
        groundDots_ = DotGround::dotsPath(size, groundPitch);
    }
    painter.fillRect(QRectF(QPointF(0, 0), size), AppColor::raised());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(groundDots_, AppColor::withOpacity(AppColor::light(), 0.09));
    painter.restore();
}

void CursorPreviewSurface::drawFrame(QPainter& painter, double now)
{
    const double w = width(), h = height();
    const auto target = CursorPreviewSample::target({w, h}, devicePixelRatioF());
    if (trying_ && hover_ && w > 0 && h > 0) {
        // The pointer sits on the mouse and shows pressed just after a click; clicks draw their own effects.
        const auto path = CursorPreviewSample::hoverPath({hover_->x() / w, hover_->y() / h}, clicks_.pressed(now), looks_);
        CursorRenderer::draw(path, pictures_, CursorPreviewSample::hoverStyle(style_), images_, 0.5, painter, target);
    } else {
        const double at = CursorPreviewSample::loopTime(now);
        if (const auto* kept = paths_.kept(style_.smoothing, lookKey_)) {
            CursorRenderer::draw(*kept, pictures_, style_, images_, at, painter, target);
        } else {
            const auto fresh = paths_.activePath(style_.smoothing, looks_);
            CursorRenderer::draw(fresh, pictures_, style_, images_, at, painter, target);
        }
    }
    if (style_.isVisible && style_.click != RodeDid::CursorStyle::ClickEffect::none)
        drawManualClicks(painter, now, target.unit);
}

void CursorPreviewSurface::drawManualClicks(QPainter& painter, double now, double unit)
{
    if (!(width() > 0 && height() > 0)) return;
    const double k = unit * style_.size;
    for (const auto& effect : clicks_.effects(now))
        CursorRenderer::drawClick(painter, style_.click, style_.tint, QPointF(effect.centre.x, effect.centre.y),
                                  effect.progress, k);
}

void CursorPreviewSurface::drawCaptions(QPainter& painter)
{
    if (!style_.isVisible)
        drawCentredText(painter, rect(), hiddenLabel_, textStyle(AppTextStyle::label, QFont::DemiBold), AppColor::note());
    // Capitals applied to the string, as the kit's text painting does, so measuring and drawing agree.
    QFont font = caps(7.5, QFont::Medium, 0.7);
    font.setCapitalization(QFont::MixedCase);
    const QFontMetricsF metrics(font);
    painter.save();
    painter.setFont(font);
    painter.setPen(AppColor::faint());
    painter.drawText(QPointF(9, height() - 7 - metrics.descent()), sample_.toUpper());
    painter.restore();
}

} // namespace MediaKit
