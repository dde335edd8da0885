/*
 * Shows one content widget at a time for the current recording phase and paints a soft shadow
 * beneath it. setPhase() either updates the stop bar in place or has build() replace the content,
 * and both ways end in place(), which centres the content in this widget. The shadow image is
 * cached and made again during painting, once the content's geometry, this widget's size or the
 * device scale no longer matches.
 */
#include "CaptureKit/HUDView.h"

#include "CaptureKit/CaptureKitStrings.h"
#include "CaptureKit/CountdownCard.h"
#include "CaptureKit/HUDPill.h"
#include "CaptureKit/PanelShadow.h"
#include "CaptureKit/StopBar.h"
#include "CaptureKit/StopHotKey.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/KitLabel.h>

#include <QHBoxLayout>
#include <QPainter>

namespace CaptureKit {

using namespace DesignKit;

namespace {
// The start moment the stop bar shows for a phase; none while starting.
std::optional<std::optional<FoundationKit::Date>> barSince(const RecordingPhase& phase)
{
    if (auto* recording = std::get_if<RecordingPhase::Recording>(&phase.value)) return recording->since;
    // The outer optional says whether the phase shows a stop bar, the inner one whether it has a
    // start moment. Returning a bare nullopt here would mean no bar, and build() would show the
    // finishing pill instead.
    if (std::holds_alternative<RecordingPhase::Starting>(phase.value)) return std::optional<FoundationKit::Date>();
    return std::nullopt;
}

// The pill is made without a parent, so the caller must give it one; build() does so straight
// away.
HUDPill* finishingPill(const std::string& reason)
{
    auto* pill = new HUDPill;
    pill->row()->addWidget(new KitLabel(CaptureKitStrings::finishing(), AppTextStyle::title, AppColor::secondary()),
                           0, Qt::AlignVCenter);
    // A take that stopped by itself says why, where the user is looking.
    if (!reason.empty())
        pill->row()->addWidget(new KitLabel(QString::fromStdString(reason), AppTextStyle::body, AppColor::ink()), 0,
                               Qt::AlignVCenter);
    return pill;
}
} // namespace

HUDView::HUDView(const RecordingPhase& phase, std::shared_ptr<HUDModel> model, QWidget* parent)
    : HUDView(phase, std::move(model), Inputs{}, parent)
{
}

HUDView::HUDView(const RecordingPhase& phase, std::shared_ptr<HUDModel> model, Inputs inputs, QWidget* parent)
    : QWidget(parent), phase_(phase), model_(model ? std::move(model) : std::make_shared<HUDModel>()),
      inputs_(std::move(inputs))
{
    // Both defaults must be set before build(), which may call hotKeyEnabled and hands now to the
    // stop bar; calling an empty std::function throws.
    if (!inputs_.now) inputs_.now = &FoundationKit::Date::now;
    if (!inputs_.hotKeyEnabled) inputs_.hotKeyEnabled = [] { return StopHotKey::shared().isEnabled(); };
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    build();
}

void HUDView::setPhase(const RecordingPhase& phase)
{
    phase_ = phase;
    auto since = barSince(phase);
    // The bar is reused only if one is already showing and the new phase wants one too. Coming
    // from the countdown there is no bar yet, so build() makes it.
    if (stopBar_ && since) {
        stopBar_->setShowsHint(inputs_.hotKeyEnabled());
        stopBar_->setSince(*since);
        stopBar_->adjustSize();
        place();
        updateGeometry();
        update();
        return;
    }
    build();
}

void HUDView::build()
{
    // stopBar_ may point to the same widget as content_, so both are cleared once it is deleted.
    delete content_;
    content_ = nullptr;
    stopBar_ = nullptr;
    // New content can have the same geometry as the old but another outline, which the check in
    // paintEvent() would not notice, so the cached shadow is dropped here.
    shadow_ = QImage();
    if (auto* countdown = std::get_if<RecordingPhase::Countdown>(&phase_.value)) {
        content_ = new CountdownCard(countdown->seconds, model_, this);
    } else if (auto since = barSince(phase_)) {
        stopBar_ = new StopBar(*since, inputs_.hotKeyEnabled(), inputs_.now, model_, this);
        content_ = stopBar_;
    } else {
        // Idle looks like finishing: the panel only shows idle on its way out.
        const auto* finishing = std::get_if<RecordingPhase::Finishing>(&phase_.value);
        content_ = finishingPill(finishing ? finishing->reason : std::string());
        content_->setParent(this);
    }
    content_->adjustSize();
    place();
    // Qt keeps a child added to an already visible parent hidden until it is shown; before the
    // first show, the parent shows it along with itself.
    if (isVisible()) content_->show();
    updateGeometry();
    update();
}

QSize HUDView::sizeHint() const
{
    return content_->sizeHint() + QSize(2 * margin, 2 * margin);
}

void HUDView::place()
{
    QSize size = content_->sizeHint();
    content_->resize(size);
    // A panel larger than the content keeps it centred.
    content_->move((width() - size.width()) / 2, (height() - size.height()) / 2);
}

void HUDView::resizeEvent(QResizeEvent*) { place(); }

QPainterPath HUDView::contentOutline() const
{
    QPainterPath outline;
    if (auto* card = qobject_cast<CountdownCard*>(content_)) outline = card->outline();
    else if (auto* pill = qobject_cast<HUDPill*>(content_)) outline = pill->outline();
    // The outline comes in the content's own coordinates and is moved into this widget's, where
    // the shadow is painted. Content of neither type gives an empty path.
    return outline.translated(content_->pos());
}

void HUDView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    double scale = deviceScale(painter);
    if (shadow_.isNull() || shadow_.devicePixelRatio() != scale || shadowContent_ != content_->geometry() ||
        shadowArea_ != size()) {
        MediaKit::Shadow shadow{AppColor::shadow(), QPointF(0, shadowDrop), shadowRadius};
        shadow_ = panelShadow(contentOutline(), QSizeF(size()), shadow, scale);
        shadowContent_ = content_->geometry();
        shadowArea_ = size();
    }
    painter.drawImage(QPointF(0, 0), shadow_);
}

} // namespace CaptureKit
