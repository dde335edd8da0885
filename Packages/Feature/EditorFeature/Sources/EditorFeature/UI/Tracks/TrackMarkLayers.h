#pragma once

#include "EditorFeature/UI/TracksLayout/TracksLayoutReducer.h"

#include <StoreKit/Store.h>

#include <QWidget>

namespace EditorFeature {

using TracksLayoutStore = StoreKit::ScopedStore<TracksLayoutReducer::State, TracksLayoutReducer::Action>;

// The ruler row: the layout's ruler marks, painted. It takes no presses, so the ground under it seeks.
class TrackRulerView : public QWidget {
public:
    explicit TrackRulerView(TracksLayoutStore store, QWidget* parent = nullptr);
    int paints() const { return paints_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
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

} // namespace EditorFeature
