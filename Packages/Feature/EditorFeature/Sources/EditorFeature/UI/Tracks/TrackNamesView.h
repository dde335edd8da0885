#pragma once

#include "EditorFeature/Domain/Model/TrackRow.h"
#include "EditorFeature/UI/Tracks/TimelineStore.h"

#include <QWidget>

#include <utility>
#include <vector>

namespace EditorFeature {

class TrackRowNameView;

// The name column, 156 points wide: one cell per row, each as tall as its row, so every name stands level with
// its lane. Cells of rows that stay are kept.
class TrackNamesView : public QWidget {
    Q_OBJECT
public:
    static constexpr int columnWidth = 156;

    explicit TrackNamesView(TimelineStore store, QWidget* parent = nullptr);

    const std::vector<TrackRowNameView*>& cells() const { return cells_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showRows(const std::vector<TrackRow>& rows);
    void place();

    TimelineStore store_;
    std::vector<TrackRowNameView*> cells_;
};

} // namespace EditorFeature
