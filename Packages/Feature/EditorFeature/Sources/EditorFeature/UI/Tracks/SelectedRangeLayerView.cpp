/*
 * Draws two layers over the tracks from the pieces' state: the shaded selected range with its
 * buttons, and the snap guide. Each layer shows the current value in its constructor and later
 * ones through an observer, keeps a copy for painting, and repaints just the strips that change.
 * The buttons change nothing here themselves: they send actions, and the shade follows once the
 * state has changed.
 */
#include "EditorFeature/UI/Tracks/SelectedRangeLayerView.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/LineButton.h>

#include <QHBoxLayout>
#include <QPainter>

#include <cmath>

namespace EditorFeature {

using Pieces = PiecesReducer;

namespace {

constexpr const char* selectedRangeCutTitle = "Cut selected range";
constexpr const char* selectedRangeClearTitle = "Clear";

QRect selectedRangeRect(const SelectedRangeViewModel& range, int height)
{
    // Rounds outwards, so partly covered pixels are repainted too: x 10.4 with width 5.2 gives 10
    // to 16.
    return QRectF(range.x, 0, range.width, height).toAlignedRect();
}

} // namespace

SelectedRangeOverlay::SelectedRangeOverlay(std::function<void()> onCut, std::function<void()> onClear, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("selectedRangeButtons"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(spacing));
    const DesignKit::LineButtonStyle style(DesignKit::AppControlHeight::small);
    cut_ = new DesignKit::LineButton(QString::fromUtf8(selectedRangeCutTitle), style, this);
    cut_->setObjectName(QStringLiteral("cutRange"));
    clear_ = new DesignKit::LineButton(QString::fromUtf8(selectedRangeClearTitle), style, this);
    clear_->setObjectName(QStringLiteral("clearRange"));
    for (auto* button : {cut_, clear_}) {
        // A click on a button leaves the keyboard focus where it was.
        button->setFocusPolicy(Qt::NoFocus);
        row->addWidget(button, 0, Qt::AlignVCenter);
    }
    connect(cut_, &QAbstractButton::clicked, this, [onCut = std::move(onCut)] { onCut(); });
    connect(clear_, &QAbstractButton::clicked, this, [onClear = std::move(onClear)] { onClear(); });
    resize(sizeHint());
}

QRect SelectedRangeOverlay::placed(const SelectedRangeViewModel& range) const
{
    const QSize size = sizeHint();
    const double centre = range.x + range.width / 2;
    // A row 120 wide over a range from 100 to 150 is centred on 125 and starts at 65.
    return QRect(int(std::lround(centre - size.width() / 2.0)), int(top), size.width(), size.height());
}

SelectedRangeLayerView::SelectedRangeLayerView(PiecesStore store, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("selectedRange"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The callbacks hold their own copy of the store and do not reach back into the layer.
    overlay_ = new SelectedRangeOverlay(
        [store] { store.send(Pieces::View{Pieces::CutSelectedRangeTapped{}}); },
        [store] { store.send(Pieces::View{Pieces::RangeCleared{}}); }, parent);
    overlay_->hide();
    showRange(store.state().track.selectedRange);
    store.observe(this, [](const Pieces::State& state) { return state.track.selectedRange; },
                  [this](const std::optional<SelectedRangeViewModel>& range) { showRange(range); });
}

SelectedRangeLayerView::~SelectedRangeLayerView()
{
    // The overlay belongs to the parent widget, so it would outlive this layer. If the parent has
    // deleted it already, the QPointer is null and the delete does nothing.
    delete overlay_.data();
}

void SelectedRangeLayerView::showRange(const std::optional<SelectedRangeViewModel>& range)
{
    // The old strip has to be marked before range_ is replaced, or the former shade would stay on
    // screen where the new range does not cover it.
    if (range_) update(selectedRangeRect(*range_, height()));
    range_ = range;
    if (range_) update(selectedRangeRect(*range_, height()));
    placeOverlay();
}

void SelectedRangeLayerView::placeOverlay()
{
    if (!overlay_) return;
    overlay_->setVisible(range_.has_value());
    if (!range_) return;
    // placed() counts from this layer's corner, but the overlay is a sibling, so the layer's own
    // position is added.
    overlay_->setGeometry(overlay_->placed(*range_).translated(pos()));
    overlay_->raise();
}

void SelectedRangeLayerView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeOverlay();
}

void SelectedRangeLayerView::paintEvent(QPaintEvent*)
{
    if (!range_) return;
    QPainter painter(this);
    const QRectF shade(range_->x, 0, range_->width, height());
    painter.fillRect(shade, DesignKit::AppColor::withOpacity(DesignKit::AppColor::record(), 0.16));
    // A one-point border inside the shade's edge.
    painter.setPen(QPen(DesignKit::AppColor::withOpacity(DesignKit::AppColor::record(), 0.75), 1));
    painter.setBrush(Qt::NoBrush);
    // The pen is centred on its path, so the inset of half a point keeps it inside: for a range at
    // 10 the left border covers 10 to 11.
    painter.drawRect(shade.adjusted(0.5, 0.5, -0.5, -0.5));
}

void SnapGuideLine::paint(QPainter& painter, double x) const
{
    QPen pen(DesignKit::AppColor::withOpacity(DesignKit::AppColor::ink(), 0.78), 1, Qt::CustomDashLine, Qt::FlatCap,
             Qt::MiterJoin);
    // Dash lengths count in pen widths; with a pen of 1 they are 3 points drawn and 3 left out.
    pen.setDashPattern({3, 3});
    pen.setDashOffset(0);
    pen.setMiterLimit(10);
    painter.save();
    painter.setPen(pen);
    // The half point makes the line cover x to x + 1.
    painter.drawLine(QPointF(x + 0.5, 0), QPointF(x + 0.5, height));
    painter.restore();
}

SnapGuideLayerView::SnapGuideLayerView(PiecesStore store, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("snapGuide"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    showGuide(store.state().ends.snapGuideX);
    store.observe(this, [](const Pieces::State& state) { return state.ends.snapGuideX; },
                  [this](std::optional<double> x) { showGuide(x); });
}

void SnapGuideLayerView::showGuide(std::optional<double> x)
{
    // Marks the old place and the new one, either of which may be absent. The strip runs from x -
    // 1 to x + 2, a point more than the line on each side.
    for (const auto& at : {x_, x})
        if (at) update(QRectF(*at - 1, 0, 3, height()).toAlignedRect());
    x_ = x;
}

void SnapGuideLayerView::paintEvent(QPaintEvent*)
{
    if (!x_) return;
    QPainter painter(this);
    SnapGuideLine{double(height())}.paint(painter, *x_);
}

} // namespace EditorFeature
