#pragma once

#include "EditorFeature/UI/Pieces/PiecesReducer.h"

#include <StoreKit/Store.h>

#include <QAbstractButton>
#include <QWidget>

namespace DesignKit {
class RoundSymbol;
} // namespace DesignKit

namespace EditorFeature {

// Trimming at the playhead: "Start here" and "End here" (or, tight, the round "[" and "]"), and the undo of
// the trim while the recording is trimmed.
class BarTrimView : public QWidget {
    Q_OBJECT
public:
    using PiecesStore = StoreKit::ScopedStore<PiecesReducer::State, PiecesReducer::Action>;

    BarTrimView(PiecesStore store, bool isTight, QWidget* parent = nullptr);

    QAbstractButton* startButton() const { return start_; }
    QAbstractButton* endButton() const { return end_; }
    DesignKit::RoundSymbol* resetButton() const { return reset_; }

private:
    void send(PiecesReducer::View action) const { store_.send(action); }

    PiecesStore store_;
    QAbstractButton* start_;
    QAbstractButton* end_;
    DesignKit::RoundSymbol* reset_;
};

} // namespace EditorFeature
