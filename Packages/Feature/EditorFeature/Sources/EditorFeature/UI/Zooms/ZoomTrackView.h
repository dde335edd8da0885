#pragma once

#include "EditorFeature/UI/Zooms/ZoomsReducer.h"

#include <StoreKit/Store.h>

#include <QHash>
#include <QWidget>

#include <optional>
#include <vector>

namespace EditorFeature {

using ZoomsStore = StoreKit::ScopedStore<ZoomsReducer::State, ZoomsReducer::Action>;

// The zoom row, one painted widget: the empty note, the click zooms' blocks, and above them the placed zooms
// with a grip at each end. A click on a click block picks it; a press on a placed block drags it (or an end,
// on a grip) from the press on, in the row's own x, and always ends in one let-go. A press on no block is left
// to the ground under the row.
class ZoomTrackView : public QWidget {
public:
    static constexpr int rowHeight = 34;

    explicit ZoomTrackView(ZoomsStore store, QWidget* parent = nullptr);

    // What a point hits, in the row's coordinates; a later placed block and a trailing grip lie above.
    struct Hit {
        std::optional<ZoomStretchID> click;
        std::optional<FoundationKit::Uuid> placed;
        ZoomGrip grip = ZoomGrip::whole;
        bool operator==(const Hit&) const = default;
    };
    std::optional<Hit> hit(QPointF at) const;
    // The click block at a point: within the blocks' band, the first in order.
    const ClickZoomBlockViewModel* block(QPointF at) const;
    int paints() const { return paints_; }
    // Every label as drawn: its text and the rectangle the text takes, in the row's coordinates.
    struct Label {
        QString text;
        QRectF rect;
    };
    std::vector<Label> labels() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Drag {
        // Global x at the press: the row may be laid again under the pointer while it drags.
        double pressX = 0;
        std::optional<Hit> hit;
    };

    void draw(const ZoomsTrackViewModel& model);
    void placeLabels();
    QSizeF labelSize(const QString& text) const;
    void letGo();
    void showHelp(QPointF at);

    ZoomsStore store_;
    ZoomsTrackViewModel model_;
    // Where each click block's label is drawn, by the block's place in the model; none where it has no room.
    std::vector<std::optional<QRectF>> clickLabels_;
    mutable QHash<QString, QSizeF> labelSizes_;
    std::optional<Drag> drag_;
    QString help_;
    int paints_ = 0;
};

} // namespace EditorFeature
