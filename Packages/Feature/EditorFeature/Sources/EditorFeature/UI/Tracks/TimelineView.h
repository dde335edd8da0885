#pragma once

#include "EditorFeature/UI/Tracks/TimelineStore.h"

#include <QWidget>

#include <optional>

namespace EditorFeature {

class TimelineBarView;
class TransitionChipView;
struct LiftedChipViewModel;
class TracksLineView;
class TracksView;

// The timeline panel under the stage: the tracks line (a plain hairline while the tracks are folded away or
// the picture is alone), the bar, and while the tracks show a hairline and the tracks area. On the canvas.
// It tells the timeline each time it is shown (not when the window comes back from being covered). While a
// transition is carried its lifted chip floats over everything, centred on the pointer, taking no input.
class TimelineView : public QWidget {
    Q_OBJECT
public:
    TimelineView(TimelineStore store, bool isTyping, QWidget* parent = nullptr);

    void setTyping(bool typing);

    TracksLineView* line() const { return line_; }
    QWidget* hairline() const { return hairline_; }
    TimelineBarView* bar() const { return bar_; }
    TracksView* tracks() const { return tracks_; }
    // The chip of a carried transition, while one is carried.
    TransitionChipView* liftedChip() const { return lifted_; }

protected:
    void showEvent(QShowEvent* event) override;
    void childEvent(QChildEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void showTracks(bool shows);
    void showLifted(const std::optional<LiftedChipViewModel>& lifted);

    TimelineStore store_;
    TracksLineView* line_;
    QWidget* hairline_;
    TimelineBarView* bar_;
    QWidget* tracksLine_;
    TracksView* tracks_;
    TransitionChipView* lifted_ = nullptr;
};

} // namespace EditorFeature
