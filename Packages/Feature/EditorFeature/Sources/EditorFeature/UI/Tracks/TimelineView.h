#pragma once

#include "EditorFeature/UI/Tracks/TimelineStore.h"

#include <QWidget>

namespace EditorFeature {

class TimelineBarView;
class TracksLineView;
class TracksView;

// The timeline panel under the stage: the tracks line (a plain hairline while the tracks are folded away or
// the picture is alone), the bar, and while the tracks show a hairline and the tracks area. On the canvas.
// It tells the timeline each time it is shown (not when the window comes back from being covered).
class TimelineView : public QWidget {
    Q_OBJECT
public:
    TimelineView(TimelineStore store, bool isTyping, QWidget* parent = nullptr);

    void setTyping(bool typing);

    TracksLineView* line() const { return line_; }
    QWidget* hairline() const { return hairline_; }
    TimelineBarView* bar() const { return bar_; }
    TracksView* tracks() const { return tracks_; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void showTracks(bool shows);

    TimelineStore store_;
    TracksLineView* line_;
    QWidget* hairline_;
    TimelineBarView* bar_;
    QWidget* tracksLine_;
    TracksView* tracks_;
};

} // namespace EditorFeature
