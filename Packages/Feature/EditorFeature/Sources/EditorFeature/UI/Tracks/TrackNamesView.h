#pragma once

#include "EditorFeature/Domain/Model/TrackRow.h"
#include "EditorFeature/UI/Tracks/TimelineStore.h"

#include <QWidget>

#include <utility>
#include <vector>

namespace EditorFeature {

class TrackRowNameView;

// The name column, 164 points wide: one cell per row, each as tall as its row, so every name stands level with
// its lane. Cells of rows that stay are kept. The width leaves an angle row's title ("Video 2") whole beside its
// three buttons in the program's monospaced capitals.
class TrackNamesView : public QWidget {
    Q_OBJECT
public:
    static constexpr int columnWidth = 164;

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
