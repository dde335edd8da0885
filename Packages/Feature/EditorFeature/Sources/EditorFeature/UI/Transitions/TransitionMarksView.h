#pragma once

#include "EditorFeature/UI/Timeline/FlagPopover.h"
#include "EditorFeature/UI/Transitions/TransitionOptionsView.h"
#include "EditorFeature/UI/Transitions/TransitionsReducer.h"
#include "EditorFeature/UI/Transitions/TransitionsViewModel.h"

#include <FoundationKit/Uuid.h>
#include <StoreKit/Store.h>

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <memory>
#include <optional>

namespace EditorFeature {

// The transitions on the video row: each one's shade and block with its length grip, the live length badge, the
// drop targets while one is carried and the note when there is no cut. It paints them all and takes no presses
// itself: a masked twin in the same parent takes them on the blocks and grips only, so every other press reaches
// the screen row. A press on a grip, or 3 points around it, drags the length; one on a block's body carries it
// (a click picks it and opens its options through the reducers). Every press ends in exactly one let-go, also
// when the release goes elsewhere or the twin goes away. x is the tracks' x; `top` the video row's top edge.
class TransitionMarksView : public QWidget {
public:
    using TransitionsStore = StoreKit::ScopedStore<TransitionsReducer::State, TransitionsReducer::Action>;

    static constexpr double shadeTop = 5;
    static constexpr double shadeHeight = 38;
    static constexpr double blockTop = 21;
    static constexpr double blockHeight = 17;
    static constexpr double gripWidth = 9;
    static constexpr double gripReach = 3;
    static constexpr double badgeAbove = 16;
    static constexpr double noteX = 20;
    static constexpr double noteTop = 13;
    static constexpr double noteHeight = 22;
    static constexpr double radius = 5;
    static constexpr int aimEaseMs = 120;
    static constexpr int noteFadeMs = 200;

    // `parent` holds the view and its twin that takes the presses.
    TransitionMarksView(TransitionsStore store, double top, QWidget& parent);
    ~TransitionMarksView() override;

    void setTop(double top);
    double top() const { return top_; }

    // What a point (in this view's coordinates) presses: a grip, or a block's body.
    struct Hit {
        enum class Kind { grip, body };
        Kind kind = Kind::body;
        FoundationKit::Uuid cut;
        bool operator==(const Hit&) const = default;
    };
    std::optional<Hit> hit(QPointF at) const;

    // The element rectangles, in this view's coordinates.
    QRectF blockRect(const TransitionBlockViewModel& block) const;
    QRectF gripRect(const TransitionBlockViewModel& block) const;
    QRectF shadeRect(const TransitionBlockViewModel& block) const;
    QRectF targetRect(const TransitionTargetViewModel& target) const;
    std::optional<QRectF> badgeRect(const TransitionBlockViewModel& block) const;
    QRectF noteRect() const;

    // What it draws now.
    const TransitionsViewModel& shown() const { return view_; }
    // The widget that takes the presses, and the region it takes them in.
    QWidget* presses() const { return presses_; }
    QRegion pressArea() const { return area_; }
    FlagPopover& popover() const { return *popover_; }
    TransitionOptionsView* options() const { return options_; }
    // How far each target has turned towards its aimed look, 0 to 1, and the note's opacity.
    double aimedness(const FoundationKit::Uuid& cut) const;
    double noteOpacity() const { return noteOpacity_; }
    bool isEasing() const { return easing_.isActive(); }
    const QString& help() const { return help_; }

    void pressAt(QPointF at, QPointF global);
    void moveTo(QPointF global);
    void releaseAt();
    void hoverAt(QPointF at);
    // The press's one let-go, if a press is held.
    void letGo();
    bool isHeld() const { return press_.has_value(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Press {
        Hit hit;
        QPointF global;
    };
    struct Ease {
        double from = 0;
        double to = 0;
        qint64 startedMs = 0;
        bool ended = false;
    };

    void draw(const TransitionsViewModel& view);
    void spoil(const TransitionsViewModel& before, const TransitionsViewModel& after);
    QRect extent(const TransitionBlockViewModel& block) const;
    QRect extent(const TransitionTargetViewModel& target) const;
    void fitPresses();
    void followOptions();
    void showOptions();
    void step();
    QPointF inTimeline(QPointF global) const;
    // A block's look: width, picked, title shown, title, symbol, pixel ratio. A target's: width, steps of 1/24
    // towards aimed, symbol, pixel ratio.
    using BlockLook = std::tuple<double, bool, bool, std::string, std::string, double>;
    using TargetLook = std::tuple<double, int, std::string, double>;
    static constexpr int aimSteps = 24;

    void paintBlock(QPainter& painter, const TransitionBlockViewModel& block) const;
    void drawBlock(QPainter& painter, const TransitionBlockViewModel& block, const QRectF& box) const;
    void drawTarget(QPainter& painter, const TransitionTargetViewModel& target, const QRectF& box, double aimed) const;
    void paintTarget(QPainter& painter, const TransitionTargetViewModel& target) const;
    void paintBadge(QPainter& painter, const TransitionBlockViewModel& block) const;
    void paintNote(QPainter& painter) const;

    TransitionsStore store_;
    double top_ = 0;
    TransitionsViewModel view_;
    QPointer<QWidget> presses_;
    QRegion area_;
    QWidget* anchor_ = nullptr;
    std::unique_ptr<FlagPopover> popover_;
    QPointer<QWidget> holder_;
    QPointer<TransitionOptionsView> options_;
    std::optional<FoundationKit::Uuid> shownCut_;
    std::optional<Press> press_;
    QString help_;
    std::map<FoundationKit::Uuid, Ease> aims_;
    Ease note_;
    double noteOpacity_ = 0;
    QElapsedTimer clock_;
    // Strokes are costly to draw again at every paint: each look is drawn once and kept.
    mutable std::deque<std::pair<BlockLook, QPixmap>> keptBlocks_;
    mutable std::deque<std::pair<TargetLook, QPixmap>> keptTargets_;
    QTimer easing_;
};

} // namespace EditorFeature
