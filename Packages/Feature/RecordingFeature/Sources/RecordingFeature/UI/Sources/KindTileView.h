#pragma once

#include "RecordingFeature/UI/Sources/SourceCardsViewModel.h"

#include <QAbstractButton>

namespace RecordingFeature {

// One kind tile: symbol, title and detail, and a radio mark; ink and framed when chosen. The whole tile is
// the button; it keeps no state of its own (a click only emits clicked()).
class KindTileView : public QAbstractButton {
    Q_OBJECT
public:
    explicit KindTileView(KindTileViewModel tile, QWidget* parent = nullptr);

    const KindTileViewModel& tile() const { return tile_; }
    void setTile(KindTileViewModel tile);

    QSize sizeHint() const override { return {185, 62}; }
    // The width at which the tile's title and detail read whole at their own size.
    static double wholeWidth(const KindTileViewModel& tile);
    // The title and the detail as drawn at the tile's width now.
    QString shownTitle() const;
    QString shownDetail() const;
    QSize minimumSizeHint() const override { return {0, 62}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override {}

private:
    KindTileViewModel tile_;
};

} // namespace RecordingFeature
