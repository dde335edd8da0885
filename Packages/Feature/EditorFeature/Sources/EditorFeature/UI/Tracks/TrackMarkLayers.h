#pragma once

#include "EditorFeature/UI/Playback/PlaybackReducer.h"
#include "EditorFeature/UI/TracksLayout/TracksLayoutReducer.h"

#include <StoreKit/Store.h>

#include <QVariantAnimation>
#include <QWidget>

namespace EditorFeature {

using TracksLayoutStore = StoreKit::ScopedStore<TracksLayoutReducer::State, TracksLayoutReducer::Action>;
using PlaybackStore = StoreKit::ScopedStore<PlaybackReducer::State, PlaybackReducer::Action>;

// The ruler row: the layout's ruler marks, painted. It takes no presses, so the ground under it seeks.
class TrackRulerView : public QWidget {
public:
    explicit TrackRulerView(TracksLayoutStore store, QWidget* parent = nullptr);
    int paints() const { return paints_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow(const std::vector<RulerMarkViewModel>& marks);

    std::vector<RulerMarkViewModel> marks_;
    int paints_ = 0;
};

// The left-out stretches, dimmed over every row below the ruler. It only shows.
class TrackGapsView : public QWidget {
public:
    explicit TrackGapsView(TracksLayoutStore store, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void dim(const std::vector<FoundationKit::Rect>& gaps);

    std::vector<FoundationKit::Rect> gaps_;
};

// The playhead over all rows: an upright line at the playback's x, as long as its line height, with a head on
// the ruler. It takes no presses, so the ground under it still seeks. While playing it glides from one report
// to the next instead of jumping thirty times a second.
class PlayheadView : public QWidget {
public:
    static constexpr double lineWidth = 2;
    static constexpr double headWidth = 11;
    static constexpr double headHeight = 7;
    // About one report of the player.
    static constexpr int glideMilliseconds = 34;

    explicit PlayheadView(PlaybackStore store, QWidget* parent = nullptr);

    // Where the line stands now, mid-glide or not.
    double shownX() const { return shownX_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow(double x, double lineHeight, bool glides);
    void moveTo(double x);
    QRect area(double x) const;

    double shownX_ = 0;
    double lineHeight_ = 0;
    QVariantAnimation glide_;
};

} // namespace EditorFeature
