#pragma once

#include "EditorFeature/Domain/Model/TrackRow.h"
#include "EditorFeature/UI/Tracks/TimelineStore.h"

#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

namespace EditorFeature {

class PlayheadView;
class SelectedRangeLayerView;
class SnapGuideLayerView;
class TrackGapsView;
class TransitionMarksView;

// The tracks' content, as wide as the time axis and as tall as all rows: the ground, the rows stacked by the
// height table, and above them the layers that only show (gaps, selected range, snap guide, the playhead on top).
// - Its own area is the ground. A press the rows and layers leave (a layer that only shows takes none; a row
//   that hits nothing ignores it) lands here: a plain press or drag seeks, clearing a selected range first; a
//   Shift-drag selects from where the drag began. Shift is read from each move, not once.
// - Every x it sends is in its own points, the "tracks" space.
class TrackContentView : public QWidget {
    Q_OBJECT
public:
    explicit TrackContentView(TimelineStore store, QWidget* parent = nullptr);

    // The view of each kind of row, made once per row and kept while the row stays.
    static QWidget* rowView(const TrackRow& row, const TimelineStore& store, QWidget* parent);

    // The rows shown, in order, each with its view.
    const std::vector<std::pair<TrackRow, QWidget*>>& rows() const { return rows_; }
    QWidget* rowWidget(const TrackRow& row) const;
    // Where the lines between rows stand: at each row's bottom edge, but for the ruler's and the last row's.
    static std::vector<double> lines(const std::vector<TrackRow>& rows);

    TrackGapsView* gaps() const { return gaps_; }
    SelectedRangeLayerView* selectedRange() const { return range_; }
    SnapGuideLayerView* snapGuide() const { return snap_; }
    PlayheadView* playhead() const { return playhead_; }
    TransitionMarksView* transitionMarks() const { return transitions_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void showRows(const std::vector<TrackRow>& rows);
    void place();
    void groundChanged(QPointF at, Qt::KeyboardModifiers modifiers);

    TimelineStore store_;
    std::vector<std::pair<TrackRow, QWidget*>> rows_;
    QWidget* lines_;
    TransitionMarksView* transitions_;
    TrackGapsView* gaps_;
    SelectedRangeLayerView* range_;
    SnapGuideLayerView* snap_;
    PlayheadView* playhead_;
    double tracksHeight_ = 0;
    // Where the ground's drag began, in the content's points.
    std::optional<QPointF> pressedAt_;
};

} // namespace EditorFeature
