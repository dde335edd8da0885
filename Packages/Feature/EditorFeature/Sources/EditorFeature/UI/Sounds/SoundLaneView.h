#pragma once

#include "EditorFeature/UI/Sounds/SoundBlockView.h"
#include "EditorFeature/UI/Sounds/SoundsStore.h"

#include <FoundationKit/Uuid.h>

#include <QWidget>

#include <optional>

namespace EditorFeature {

// One recorded sound's lane on its 36-point row, one painted widget: the base line and a block per volume
// part, each with a grip at both ends and a volume line. x is the lane's own x, the tracks' x when the lane
// starts at the content's left edge; a block's y is measured from its top, 5 points down. A press hits, in
// this order, a grip (drags that part's end), the line's band (drags its volume) or the block (picks it and
// moves the playhead). The grab stays while the lane is laid again, and every press that took a grip or the
// band ends in exactly one let-go: at release, on losing the grab, or with the lane hidden or gone.
class SoundLaneView : public QWidget {
public:
    static constexpr int rowHeight = 36;
    static constexpr double blockTop = 5;

    SoundLaneView(SoundsStore store, OwnSoundKind kind, QWidget* parent = nullptr);
    ~SoundLaneView() override;

    enum class Target { startGrip, endGrip, band, block };
    struct Hit {
        FoundationKit::Uuid part;
        Target target = Target::block;
        bool operator==(const Hit&) const = default;
    };
    // What a point of the lane hits; blocks later in order lie above.
    std::optional<Hit> hit(QPointF at) const;
    // The lane as last read, none when the sound has no lane.
    const std::optional<SoundLaneViewModel>& lane() const { return lane_; }
    // The block to draw for a part, hover included; its values point into the lane.
    std::optional<SoundBlockView> blockView(const FoundationKit::Uuid& part) const;
    std::optional<FoundationKit::Uuid> hovered() const { return over_; }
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

    void draw(const SoundsTrackViewModel& tracks);
    void hover(std::optional<FoundationKit::Uuid> part);
    void letGo();

    SoundsStore store_;
    OwnSoundKind kind_;
    std::optional<SoundLaneViewModel> lane_;
    std::optional<Press> press_;
    std::optional<FoundationKit::Uuid> over_;
    int paints_ = 0;
};

} // namespace EditorFeature
