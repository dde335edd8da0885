#pragma once

#include "EditorFeature/UI/Carrying/DropViewModel.h"

#include <QRectF>
#include <QRegion>
#include <QWidget>

namespace EditorFeature {

// The drop marks over the lanes, in the lanes' own points: a dashed outline round the video-track lanes, a
// thin line where a sound would start, and a chip of words at the drop point. It takes no pointer input and
// no drops, so presses, drags and drops all reach the lanes beneath. A change repaints only where the old
// and the new marks lie.
class DropMarksView : public QWidget {
    Q_OBJECT
public:
    static constexpr double outlineRadius = 7;
    static constexpr double outlineLine = 1.4;
    static constexpr double dash = 5;
    static constexpr double gap = 3;
    static constexpr double chipHeight = 22;
    static constexpr double chipInset = 11;
    static constexpr double dotSize = 6;
    static constexpr double dotGap = 6;

    explicit DropMarksView(QWidget* parent = nullptr);

    void setDrop(const DropViewModel& drop);
    const DropViewModel& drop() const { return drop_; }

    // The chip as drawn: its own width from its words, 22 high, centred at its point.
    static QRectF chipRect(const DropChipViewModel& chip);
    // Where its words start and end inside that.
    static QRectF wordsRect(const DropChipViewModel& chip);
    // Everything the marks cover, a little grown for smoothed edges.
    static QRegion region(const DropViewModel& drop);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintChip(QPainter& painter, const DropChipViewModel& chip) const;

    DropViewModel drop_;
};

} // namespace EditorFeature
