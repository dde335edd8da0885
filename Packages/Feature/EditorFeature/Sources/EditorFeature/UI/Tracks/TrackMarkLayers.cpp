#include "EditorFeature/UI/Tracks/TrackMarkLayers.h"

#include "EditorFeature/UI/TrackViews/RulerView.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppFont.h>
#include <DesignKit/RowBands.h>

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <utility>

namespace EditorFeature {

using Layout = TracksLayoutReducer;

TrackRulerView::TrackRulerView(TracksLayoutStore store, QWidget* parent)
    : QWidget(parent), marks_(store.state().marks.ruler)
{
    setObjectName(QStringLiteral("trackRuler"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    store.observe(this, [](const Layout::State& state) -> const auto& { return state.marks.ruler; },
                  [this](const std::vector<RulerMarkViewModel>& marks) { follow(marks); });
}

// Only the ticks that moved, came or went are painted again, in their old places and their new ones: a drag's
// step moves those after its cut and leaves the ones before it.
void TrackRulerView::follow(const std::vector<RulerMarkViewModel>& marks)
{
    const std::size_t shorter = std::min(marks.size(), marks_.size());
    std::size_t head = 0;
    while (head < shorter && marks[head] == marks_[head]) ++head;
    std::size_t tail = 0;
    while (tail < shorter - head && marks[marks.size() - 1 - tail] == marks_[marks_.size() - 1 - tail]) ++tail;
    const double widest = QFontMetricsF(DesignKit::appRegular(RulerView::labelSize)).maxWidth();
    double from = std::numeric_limits<double>::infinity(), to = -from;
    for (const std::vector<RulerMarkViewModel>* list : {&std::as_const(marks_), &marks})
        for (std::size_t i = head; i < list->size() - tail; ++i) {
            const RulerMarkViewModel& mark = (*list)[i];
            from = std::min({from, mark.rect.x(), mark.label ? mark.labelAt.x : mark.rect.x()});
            to = std::max({to, mark.rect.x() + mark.rect.width(),
                           mark.label ? mark.labelAt.x + double(mark.label->size() + 1) * widest : to});
        }
    marks_ = marks;
    // Two points each side for a glyph's overhang and a tick's rounding.
    if (from <= to) update(QRectF(from - 2, 0, to - from + 4, height()).toAlignedRect());
}

void TrackRulerView::paintEvent(QPaintEvent* event)
{
    ++paints_;
    QPainter painter(this);
    // The playhead's every step repaints the few points under it: only the ticks and labels that reach them are
    // painted (a label is laid out before it is clipped, which costs more than the rest of the ruler).
    const QRegion& dirty = event->region();
    const double widest = QFontMetricsF(DesignKit::appRegular(RulerView::labelSize)).maxWidth();
    const auto reaches = [&](const QRectF& area) { return dirty.intersects(area.toAlignedRect().adjusted(-1, -1, 1, 1)); };
    RulerView reaching;
    for (const RulerMarkViewModel& mark : marks_) {
        const QRectF tick(mark.rect.x(), mark.rect.y(), mark.rect.width(), mark.rect.height());
        const bool labelReaches =
            mark.label && reaches(QRectF(mark.labelAt.x, 0, double(mark.label->size() + 1) * widest, height()));
        if (labelReaches || reaches(tick)) reaching.marks.push_back(mark);
    }
    reaching.paint(painter);
}

TrackGapsView::TrackGapsView(TracksLayoutStore store, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("trackGaps"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    dim(store.state().marks.gaps);
    store.observe(this, [](const Layout::State& state) -> const auto& { return state.marks.gaps; },
                  [this](const std::vector<FoundationKit::Rect>& gaps) { dim(gaps); });
}

// Only the stretches that were and are dimmed are painted again.
void TrackGapsView::dim(const std::vector<FoundationKit::Rect>& gaps)
{
    for (const auto* list : std::initializer_list<const std::vector<FoundationKit::Rect>*>{&gaps_, &gaps})
        for (const auto& gap : *list) update(QRectF(gap.x(), gap.y(), gap.width(), gap.height()).toAlignedRect());
    gaps_ = gaps;
}

void TrackGapsView::paintEvent(QPaintEvent* event)
{
    if (gaps_.empty()) return;
    QPainter painter(this);
    const QColor dim = DesignKit::AppColor::withOpacity(DesignKit::AppColor::canvas(), 0.66);
    const QRectF dirty(event->rect());
    for (const auto& gap : gaps_) {
        const QRectF area(gap.x(), gap.y(), gap.width(), gap.height());
        // In bands over the rows being repainted only (see paintInRowBands).
        DesignKit::paintInRowBands(painter, area.intersected(dirty), 24, [&] { painter.fillRect(area, dim); });
    }
}

PlayheadView::PlayheadView(PlaybackStore store, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("playhead"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    glide_.setDuration(glideMilliseconds);
    glide_.setEasingCurve(QEasingCurve::Linear);
    connect(&glide_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) { moveTo(value.toDouble()); });
    const auto line = [](const PlaybackReducer::State& state) {
        return std::make_tuple(state.view.x, state.view.lineHeight, state.view.glides);
    };
    std::apply([this](double x, double height, bool) { follow(x, height, false); }, line(store.state()));
    store.observe(this, line, [this](const std::tuple<double, double, bool>& next) {
        std::apply([this](double x, double height, bool glides) { follow(x, height, glides); }, next);
    });
}

void PlayheadView::follow(double x, double lineHeight, bool glides)
{
    if (lineHeight != lineHeight_) {
        lineHeight_ = lineHeight;
        update();
    }
    glide_.stop();
    if (!glides || !isVisible() || std::abs(x - shownX_) > width()) {
        moveTo(x);
        return;
    }
    glide_.setStartValue(shownX_);
    glide_.setEndValue(x);
    glide_.start();
}

void PlayheadView::moveTo(double x)
{
    if (x == shownX_) return;
    update(area(shownX_));
    shownX_ = x;
    update(area(shownX_));
}

QRect PlayheadView::area(double x) const
{
    return QRectF(x - headWidth / 2 - 1, 0, headWidth + 2, std::max(lineHeight_, headHeight) + 1).toAlignedRect();
}

void PlayheadView::paintEvent(QPaintEvent* event)
{
    if (lineHeight_ <= 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = DesignKit::AppColor::ink();
    // Tall and thin: in bands over the rows being repainted (see paintInRowBands).
    const QRectF line(shownX_ - lineWidth / 2 - 1, 0, lineWidth + 2, lineHeight_);
    DesignKit::paintInRowBands(painter, line.intersected(QRectF(event->rect())), 24, [&] {
        // A thin dark edge keeps the line seen over light film pictures.
        painter.fillRect(line, DesignKit::AppColor::withOpacity(DesignKit::AppColor::shade(), 0.35));
        painter.fillRect(QRectF(shownX_ - lineWidth / 2, 0, lineWidth, lineHeight_), ink);
    });
    QPainterPath head;
    head.moveTo(shownX_ - headWidth / 2, 0);
    head.lineTo(shownX_ + headWidth / 2, 0);
    head.lineTo(shownX_ + headWidth / 2, headHeight - 3);
    head.lineTo(shownX_, headHeight);
    head.lineTo(shownX_ - headWidth / 2, headHeight - 3);
    head.closeSubpath();
    painter.fillPath(head, ink);
}

} // namespace EditorFeature
