#pragma once

#include "EditorFeature/UI/Pieces/PiecesReducer.h"

#include <StoreKit/Store.h>

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QPainter;

namespace EditorFeature {

using PiecesStore = StoreKit::ScopedStore<PiecesReducer::State, PiecesReducer::Action>;

// The two buttons over a selected range, centred over it, 4 points below the top of the tracks.
class SelectedRangeOverlay : public QWidget {
    Q_OBJECT
public:
    static constexpr double top = 4;
    static constexpr double spacing = 4;

    SelectedRangeOverlay(std::function<void()> onCut, std::function<void()> onClear, QWidget* parent = nullptr);

    // The row centred over the range. The range keeps its own place and width when the row is wider: a span
    // narrower than the buttons is still marked exactly.
    QRect placed(const SelectedRangeViewModel& range) const;

    QAbstractButton* cut() const { return cut_; }
    QAbstractButton* clear() const { return clear_; }

private:
    QAbstractButton* cut_;
    QAbstractButton* clear_;
};

// The selected range, shaded across the whole height of the tracks (it takes no presses), with its overlay of
// buttons standing above the content while a range is selected.
class SelectedRangeLayerView : public QWidget {
    Q_OBJECT
public:
    // The overlay is a sibling, in `parent`, so that only the buttons take presses.
    SelectedRangeLayerView(PiecesStore store, QWidget* parent);
    ~SelectedRangeLayerView() override;

    const std::optional<SelectedRangeViewModel>& range() const { return range_; }
    SelectedRangeOverlay* overlay() const { return overlay_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showRange(const std::optional<SelectedRangeViewModel>& range);
    void placeOverlay();

    std::optional<SelectedRangeViewModel> range_;
    QPointer<SelectedRangeOverlay> overlay_;
};

// A dashed upright line where a dragged end snaps.
struct SnapGuideLine {
    double height = 0;
    void paint(QPainter& painter, double x) const;
};

// The snap guide while a dragged piece end snaps; nothing otherwise. It takes no presses.
class SnapGuideLayerView : public QWidget {
    Q_OBJECT
public:
    SnapGuideLayerView(PiecesStore store, QWidget* parent = nullptr);
    const std::optional<double>& guide() const { return x_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showGuide(std::optional<double> x);

    std::optional<double> x_;
};

} // namespace EditorFeature
