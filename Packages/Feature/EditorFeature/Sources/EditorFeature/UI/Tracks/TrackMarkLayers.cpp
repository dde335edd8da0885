#include "EditorFeature/UI/Tracks/TrackMarkLayers.h"

#include "EditorFeature/UI/TrackViews/RulerView.h"

#include <DesignKit/AppColor.h>

#include <QPaintEvent>
#include <QPainter>

namespace EditorFeature {

using Layout = TracksLayoutReducer;

TrackRulerView::TrackRulerView(TracksLayoutStore store, QWidget* parent)
    : QWidget(parent), marks_(store.state().marks.ruler)
{
    setObjectName(QStringLiteral("trackRuler"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    store.observe(this, [](const Layout::State& state) { return state.marks.ruler; },
                  [this](const std::vector<RulerMarkViewModel>& marks) {
                      marks_ = marks;
                      update();
                  });
}

void TrackRulerView::paintEvent(QPaintEvent*)
{
    ++paints_;
    QPainter painter(this);
    RulerView{marks_}.paint(painter);
}

TrackGapsView::TrackGapsView(TracksLayoutStore store, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("trackGaps"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    dim(store.state().marks.gaps);
    store.observe(this, [](const Layout::State& state) { return state.marks.gaps; },
                  [this](const std::vector<FoundationKit::Rect>& gaps) { dim(gaps); });
}

// Only the stretches that were and are dimmed are painted again.
void TrackGapsView::dim(const std::vector<FoundationKit::Rect>& gaps)
{
    for (const auto* list : std::initializer_list<const std::vector<FoundationKit::Rect>*>{&gaps_, &gaps})
        for (const auto& gap : *list) update(QRectF(gap.x(), gap.y(), gap.width(), gap.height()).toAlignedRect());
    gaps_ = gaps;
}

void TrackGapsView::paintEvent(QPaintEvent*)
{
    if (gaps_.empty()) return;
    QPainter painter(this);
    const QColor dim = DesignKit::AppColor::withOpacity(DesignKit::AppColor::canvas(), 0.66);
    for (const auto& gap : gaps_) painter.fillRect(QRectF(gap.x(), gap.y(), gap.width(), gap.height()), dim);
}

} // namespace EditorFeature
