#pragma once

#include "EditorFeature/UI/Tracks/TimelineStore.h"

#include <QScrollArea>
#include <QWidget>

namespace EditorFeature {

class TrackLanesView;
class TrackNamesView;

// The tracks area: the name column, a vertical hairline and the lanes side by side in one row exactly as tall
// as the tracks, so names and lanes scroll together. The row sits in a vertical scroll area as tall as the
// shown height, which scrolls only while the tracks are taller than that; 8 points clear below it.
class TracksView : public QWidget {
    Q_OBJECT
public:
    static constexpr int bottomMargin = 8;

    explicit TracksView(TimelineStore store, QWidget* parent = nullptr);

    QScrollArea* scrollArea() const { return scroll_; }
    TrackNamesView* names() const { return names_; }
    TrackLanesView* lanes() const { return lanes_; }
    bool scrolls() const { return isTall_; }

private:
    void showHeights(double shown, double tracks, bool isTall);

    TimelineStore store_;
    QScrollArea* scroll_;
    QWidget* row_;
    TrackNamesView* names_;
    TrackLanesView* lanes_;
    bool isTall_ = false;
};

} // namespace EditorFeature
