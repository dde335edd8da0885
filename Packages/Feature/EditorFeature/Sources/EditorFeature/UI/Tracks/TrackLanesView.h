#pragma once

#include "EditorFeature/UI/Carrying/RoomViewModel.h"
#include "EditorFeature/UI/Carrying/TrackDropDelegate.h"
#include "EditorFeature/UI/Tracks/TimelineStore.h"

#include <DesignKit/Spring.h>

#include <QPointer>
#include <QVariantAnimation>
#include <QTimer>
#include <QWidget>

#include <optional>
#include <vector>

namespace EditorFeature {

class DropMarksView;
class ArrivingView;
class TrackContentView;
class TrackScrollCatcher;
class WaitingMarksView;

// The lanes: the tracks' content, framed to the lanes and clipped to them, over the scroll catcher.
// - With one slice the content itself shows, live. While several show (room opened between pieces during a
//   carry) the first is the live content cut to its slice and the others are painted from one rendering of it,
//   each cut and moved by its own slice.
// - A chip stands in each open room wide enough for one, over the screen row; it takes no presses.
// - The wheel scrolls the time axis through the catcher; a pinch (or Ctrl with a mouse wheel, 1.1 times a
//   notch, ending 0.3 s after the last notch, since mice have no pinch) zooms it about where it began.
// - It reports its width to the layout when shown and at every change, and its rectangle in the timeline panel
//   to the transitions' carry, the ground a carried transition is let go over, at its first layout and whenever
//   that rectangle changes (its own or an enclosing widget's move or resize).
// - What is carried over it goes to the drop reducer through one drop delegate, in its own points. The marks of
//   the places a carried thing may go in lie over the chips; the drop marks over all of it, in those same
//   points, and both let every press and drop through.
// - The slices and chips spring to where the room puts them whenever the open widths change, and more softly
//   when an arriving stretch spreads; other changes show at once.
class TrackLanesView : public QWidget {
    Q_OBJECT
public:
    static constexpr double notchZoom = 1.1;
    static constexpr int wheelPinchEndsAfter = 300;
    // A pinch is reported once it has moved this fraction of the magnification last reported: relative, since a
    // notch far out changes the magnification by less than any fixed amount.
    static constexpr double pinchStep = 0.01;
    static constexpr DesignKit::Spring::Damped roomsSpring{0.36, 0.78};
    static constexpr DesignKit::Spring::Damped spreadSpring{0.55, 0.72};

    explicit TrackLanesView(TimelineStore store, QWidget* parent = nullptr);
    ~TrackLanesView() override;

    // The slices the room shows; none is the whole content, uncut and in place.
    void showSlices(std::vector<SliceViewModel> slices);
    const std::vector<SliceViewModel>& shownSlices() const { return slices_; }
    void showArriving(std::vector<ArrivingViewModel> arriving);
    const std::vector<ArrivingView*>& arrivingViews() const { return arrivingViews_; }
    // The room as the store has it: sprung to when its rooms or spread changed, else shown at once.
    void showRoom(const RoomViewModel& room);
    bool isMoving() const { return motion_.state() == QAbstractAnimation::Running; }

    TrackContentView* content() const { return content_; }
    TrackScrollCatcher* catcher() const { return catcher_; }
    DropMarksView* marks() const { return marks_; }
    WaitingMarksView* waitingMarks() const { return waiting_; }
    int copiesPainted() const { return copiesPainted_; }

protected:
    bool event(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void place();
    void placeArriving();
    void moved(double fraction);
    bool retarget();
    void measureWidth();
    void measureGround();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void pinched(double magnification);
    void pinchEnded();

    TimelineStore store_;
    TrackDropDelegate drop_;
    TrackScrollCatcher* catcher_;
    TrackContentView* content_;
    DropMarksView* marks_;
    WaitingMarksView* waiting_;
    std::vector<SliceViewModel> slices_;
    std::vector<ArrivingView*> arrivingViews_;
    double arrivingY_ = 0;
    double waitingY_ = 0;
    // The room last shown, and the spring under way from where things stood towards it.
    RoomViewModel room_;
    DesignKit::Spring::Damped spring_ = roomsSpring;
    std::vector<SliceViewModel> slicesFrom_;
    std::vector<SliceViewModel> slicesTo_;
    std::vector<ArrivingViewModel> chipsFrom_;
    std::vector<ArrivingViewModel> chipsTo_;
    QVariantAnimation motion_;
    double tracksHeight_ = 0;
    std::optional<int> measuredWidth_;
    std::optional<QRect> measuredGround_;
    std::vector<QPointer<QWidget>> watchedAncestors_;
    // The pinch under way: where it began, its magnification and the last one sent.
    struct Pinch {
        double atX = 0;
        double magnification = 1;
        double sent = 1;
    };
    std::optional<Pinch> pinch_;
    QTimer wheelPinchEnd_;
    int copiesPainted_ = 0;
};

} // namespace EditorFeature
