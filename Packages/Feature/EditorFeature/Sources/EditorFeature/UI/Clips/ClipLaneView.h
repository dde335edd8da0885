#pragma once

#include "EditorFeature/UI/Clips/ClipsStore.h"
#include "EditorFeature/UI/Sounds/SoundBlockView.h"

#include <FoundationKit/Uuid.h>

#include <QWidget>

#include <optional>

namespace EditorFeature {

// One lane of added sounds on its 36-point row, one painted widget: a sound block per clip, each with a grip
// at both ends and a volume line. x is the lane's own x, the tracks' x when the lane starts at the content's
// left edge; a block's y is measured from its top, 5 points down. A press hits, block by block from the top
// one down, the end grip, the start grip, the line's band or the block's body, and every gesture ends in
// exactly one let-go: at release, on losing the grab, or with the lane hidden or gone. The grab stays while
// the lane is laid again under it.
class ClipLaneView : public QWidget {
public:
    static constexpr int rowHeight = 36;
    static constexpr double blockTop = 5;

    ClipLaneView(ClipsStore store, FoundationKit::Uuid lane, QWidget* parent = nullptr);
    ~ClipLaneView() override;

    enum class Target { startGrip, endGrip, band, body };
    struct Hit {
        FoundationKit::Uuid clip;
        Target target = Target::body;
        bool operator==(const Hit&) const = default;
    };
    // What a point of the lane hits.
    std::optional<Hit> hit(QPointF at) const;
    // The lane as last read, none when the track has no such lane.
    const std::optional<ClipLaneViewModel>& lane() const { return lane_; }
    // The block to draw for a clip, hover included; its values point into the lane.
    std::optional<SoundBlockView> blockView(const FoundationKit::Uuid& clip) const;
    std::optional<Hit> hovered() const { return over_; }
    int paints() const { return paints_; }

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
    struct Press {
        Hit hit;
        QPointF at;
    };

    void draw(const ClipsTrackViewModel& tracks);
    void hover(std::optional<Hit> over);
    void send(ClipDragReducer::View action);
    void letGo();

    ClipsStore store_;
    FoundationKit::Uuid laneId_;
    std::optional<ClipLaneViewModel> lane_;
    std::optional<Press> press_;
    std::optional<Hit> over_;
    int paints_ = 0;
};

} // namespace EditorFeature
