/*
 * Keeps one name cell per timeline row, stacked from the top in row order. Each reported change of
 * the rows runs showRows, which reuses cells whose row is still present, creates the missing ones
 * and deletes the rest before place lays the column out.
 */
#include "EditorFeature/UI/Tracks/TrackNamesView.h"

#include "EditorFeature/UI/Tracks/TrackRowNameView.h"

#include <algorithm>

namespace EditorFeature {

using TL = TimelineReducer;

TrackNamesView::TrackNamesView(TimelineStore store, QWidget* parent) : QWidget(parent), store_(std::move(store))
{
    setObjectName(QStringLiteral("trackNames"));
    setFixedWidth(columnWidth);
    showRows(store_.state().layout.view.rows);
    store_.observe(this, [](const TL::State& state) -> const auto& { return state.layout.view.rows; },
                   [this](const std::vector<TrackRow>& rows) { showRows(rows); });
}

void TrackNamesView::showRows(const std::vector<TrackRow>& rows)
{
    std::vector<TrackRowNameView*> kept = std::move(cells_);
    cells_.clear();
    for (const TrackRow& row : rows) {
        const auto found = std::find_if(kept.begin(), kept.end(), [&](auto* cell) { return cell->row() == row; });
        if (found != kept.end()) {
            cells_.push_back(*found);
            // Once taken out of kept, a cell can't be matched again, so two equal rows get a cell
            // each, and whatever remains after the loop belongs to rows that are gone.
            kept.erase(found);
        } else {
            auto* cell = new TrackRowNameView(store_, row, this);
            cell->show();
            cells_.push_back(cell);
        }
    }
    for (auto* cell : kept) delete cell;
    place();
}

void TrackNamesView::place()
{
    double y = 0;
    for (auto* cell : cells_) {
        const double height = cell->row().height();
        cell->setGeometry(QRectF(0, y, width(), height).toRect());
        y += height;
    }
}

void TrackNamesView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

} // namespace EditorFeature
