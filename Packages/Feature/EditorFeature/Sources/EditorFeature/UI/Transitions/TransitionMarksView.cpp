/*
 * Paints the transition marks of the video row and turns mouse presses on them into reducer
 * actions. The store's view model arrives in draw, which marks what changed for repainting, starts
 * the eases and refits the twin's mask and the popover; paintEvent then works from the kept model
 * and the eases. Presses go the other way, from the twin through pressAt, moveTo and letGo to the
 * store. The held press is shared by both ways: while it lasts, new models are painted but the
 * mask stays as it was.
 */
#include "EditorFeature/UI/Transitions/TransitionMarksView.h"

#include "EditorFeature/EditorStrings.h"
#include "EditorFeature/UI/TrackViews/TrackGripLines.h"
#include "EditorFeature/UI/Transitions/TransitionOptionsView.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppFont.h>
#include <DesignKit/AppSpacing.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/KeptPictures.h>
#include <DesignKit/Painting.h>
#include <DesignKit/Symbols.h>
#include <DesignKit/TextPainting.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace EditorFeature {

using namespace DesignKit;
using Transitions = TransitionsReducer;
using Block = TransitionBlockReducer;
using Carry = TransitionCarryReducer;

namespace {

constexpr double marksSymbol = 8;
constexpr double marksGap = 4;
constexpr double marksBorder = 1.2;
constexpr double marksNotePadding = 11;

QString marksText(const std::string& text)
{
    return QString::fromStdString(text);
}

QFont marksTitleFont()
{
    return caps(7.5, QFont::DemiBold, AppFont::capsTracking);
}

QFont marksTagFont()
{
    return textStyle(AppTextStyle::tag);
}

QString marksNoteText()
{
    // The length is passed along, so the text needs no closing null character.
    return QString::fromUtf8(EditorStrings::Transitions::noCutNote.data(), qsizetype(EditorStrings::Transitions::noCutNote.size()));
}

// The inner border of a rounded box: stroked half its width inside the edge.
void marksStrokeInside(QPainter& painter, const QRectF& box, const QColor& colour, bool dashed)
{
    QPen pen(colour, marksBorder);
    // Dividing by the width gives dashes of 3 and gaps of 2.5 in painter units: 3 / 1.2 is 2.5 pen
    // widths, which Qt multiplies by 1.2 again.
    if (dashed) {
        // Qt counts a dash pattern in pen widths.
        pen.setDashPattern({3 / marksBorder, 2.5 / marksBorder});
        pen.setDashOffset(0);
        // Qt's default square cap would lengthen each dash by half a pen width at both ends and
        // narrow the gaps.
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        pen.setMiterLimit(10);
    }
    // The 1.2 pen runs 0.6 inside the box, so its outer edge meets the box's edge; the radius
    // shrinks by the same 0.6 to keep the corners even.
    const double in = marksBorder / 2;
    painter.save();
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(roundedPath(box.adjusted(in, in, -in, -in), TransitionMarksView::radius - in));
    painter.restore();
}

double marksEaseOut(double t)
{
    // A cubic curve, quick at first and slow at the end. t is clamped, so a call after the end
    // gives exactly 1.
    const double left = 1 - std::clamp(t, 0.0, 1.0);
    return 1 - left * left * left;
}

QColor marksMix(const QColor& from, const QColor& to, double t)
{
    // Each channel moves on its own, alpha too, so a translucent start turns opaque in step with
    // its colour. t isn't clamped here and has to be within 0 to 1.
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
                            float(from.greenF() + (to.greenF() - from.greenF()) * t),
                            float(from.blueF() + (to.blueF() - from.blueF()) * t),
                            float(from.alphaF() + (to.alphaF() - from.alphaF()) * t));
}

// Takes the presses of the marks' view within its mask and hands them over.
class TransitionMarksPresses : public QWidget {
public:
    TransitionMarksPresses(TransitionMarksView& marks, QWidget* parent) : QWidget(parent), marks_(marks)
    {
        setObjectName(QStringLiteral("transitionMarksPresses"));
        // Without tracking, moves would arrive only with a button down and hovering couldn't set
        // the tooltip.
        setMouseTracking(true);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // The point is tested again because the mask is made of whole-pixel rectangles and can be
        // a little larger than the marks. An ignored press goes on to the parent widget.
        if (event->button() != Qt::LeftButton || !marks_.hit(event->position())) {
            event->ignore();
            return;
        }
        // The twin has the view's geometry in the same parent, so its local positions need no
        // mapping.
        marks_.pressAt(event->position(), event->globalPosition());
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // A held press is followed in global coordinates, so the distance stays right when the
        // widgets themselves move.
        if (marks_.isHeld()) marks_.moveTo(event->globalPosition());
        else marks_.hoverAt(event->position());
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton) marks_.releaseAt();
    }
    void leaveEvent(QEvent* event) override
    {
        // A point far off the marks hits nothing, which clears the tooltip. During a press the
        // tooltip is left alone.
        if (!marks_.isHeld()) marks_.hoverAt(QPointF(-1e6, -1e6));
        QWidget::leaveEvent(event);
    }
    void hideEvent(QHideEvent* event) override
    {
        // A hidden widget can't count on getting the release, so the press ends here.
        marks_.letGo();
        QWidget::hideEvent(event);
    }
    void changeEvent(QEvent* event) override
    {
        // Once the window is no longer active, the release may go to another window.
        if (event->type() == QEvent::ActivationChange && !isActiveWindow()) marks_.letGo();
        QWidget::changeEvent(event);
    }

private:
    TransitionMarksView& marks_;
};

} // namespace

// The initial view_ reads store_, not the parameter, which has been moved from by then. This
// relies on store_ being declared before view_ in the class.
TransitionMarksView::TransitionMarksView(TransitionsStore store, double top, QWidget& parent)
    : QWidget(&parent), store_(std::move(store)), top_(top), view_(store_.state().view)
{
    setObjectName(QStringLiteral("transitionMarks"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The twin is a sibling and not a child, because a widget that is transparent for mouse events
    // makes its children so too.
    presses_ = new TransitionMarksPresses(*this, &parent);
    // The popover hangs on this small child, which followOptions lays over the block whose options
    // are shown.
    anchor_ = new QWidget(this);
    anchor_->setObjectName(QStringLiteral("transitionBlockAnchor"));
    anchor_->setAttribute(Qt::WA_TransparentForMouseEvents);
    anchor_->setGeometry(0, 0, 1, 1);
    popover_ = std::make_unique<FlagPopover>(
        *anchor_,
        [this] {
            auto* holder = new QWidget;
            holder->setObjectName(QStringLiteral("transitionOptionsHolder"));
            auto* box = new QVBoxLayout(holder);
            box->setContentsMargins(0, 0, 0, 0);
            // The holder keeps to its layout's size hint, so it grows and shrinks with the options
            // view.
            box->setSizeConstraint(QLayout::SetFixedSize);
            // Has to be set before showOptions, which returns at once when there is no holder.
            holder_ = holder;
            showOptions();
            return holder;
        },
        [this] { store_.send(Block::Action{Block::View{Block::OptionsDismissed{}}}); }, CoordinatorsKit::ArrowEdge::top);
    clock_.start();
    // The timer ticks only while something eases: draw starts it and step stops it.
    easing_.setInterval(8);
    connect(&easing_, &QTimer::timeout, this, [this] { step(); });
    // The note and the targets begin with equal ends, so the first paint shows them as they are,
    // without a fade.
    noteOpacity_ = view_.showsExplain ? 1 : 0;
    note_ = {noteOpacity_, noteOpacity_, 0};
    for (const auto& target : view_.targets) aims_[target.cut] = {target.isAimed ? 1.0 : 0.0, target.isAimed ? 1.0 : 0.0, 0};
    // Observing comes after the twin, the anchor and the popover are made, since draw reaches all
    // three.
    store_.observe(this, [](const Transitions::State& state) -> const auto& { return state.view; },
                   [this](const TransitionsViewModel& view) { draw(view); });
    fitPresses();
}

TransitionMarksView::~TransitionMarksView()
{
    // The let-go comes first, while the store and the twin can still be used.
    letGo();
    // The twin belongs to the parent, so it doesn't go with this view by itself. If the parent has
    // deleted it already, the QPointer is null and nothing happens.
    delete presses_.data();
}

void TransitionMarksView::setTop(double top)
{
    if (top == top_) return;
    top_ = top;
    // A new top shifts each rectangle, so the mask and the popover's anchor have to move along
    // with the painting.
    fitPresses();
    followOptions();
    update();
}

QRectF TransitionMarksView::blockRect(const TransitionBlockViewModel& block) const
{
    // With top_ at 100 a block spans y 121 to 138.
    return {block.x, top_ + blockTop, block.width, blockHeight};
}

QRectF TransitionMarksView::gripRect(const TransitionBlockViewModel& block) const
{
    // The grip lies inside the block's right end: a block at x 10 that is 40 wide has it from 41
    // to 50.
    return {block.x + block.width - gripWidth, top_ + blockTop, gripWidth, blockHeight};
}

QRectF TransitionMarksView::shadeRect(const TransitionBlockViewModel& block) const
{
    // The shade starts at the seam, not at the block's left edge, so the two can cover different
    // stretches.
    return {block.seamX, top_ + shadeTop, block.shadeWidth, shadeHeight};
}

QRectF TransitionMarksView::targetRect(const TransitionTargetViewModel& target) const
{
    return {target.x, top_ + blockTop, target.width, blockHeight};
}

// The badge stands over the grip that is dragged: centred at the model's badge x, kept from running past the
// block's right end by more than half its width.
std::optional<QRectF> TransitionMarksView::badgeRect(const TransitionBlockViewModel& block) const
{
    // Without a live length there is no badge, and callers have to test for that.
    if (!block.liveLengthText) return std::nullopt;
    const QFont font = marksTagFont();
    const double padX = rawValue(AppSpacing::xs);
    const double padY = rawValue(AppSpacing::xxxs);
    const double width = std::ceil(textWidth(marksText(*block.liveLengthText), font) + 2 * padX);
    const double height = std::ceil(QFontMetricsF(font).height() + 2 * padY);
    return QRectF(block.liveBadgeX - width / 2, top_ - badgeAbove, width, height);
}

QRectF TransitionMarksView::noteRect() const
{
    const double width = std::ceil(textWidth(marksNoteText(), marksTagFont()) + 2 * marksNotePadding);
    return {noteX, top_ + noteTop, width, noteHeight};
}

// Both passes go from the last block to the first, so where blocks overlap the one painted on top
// answers. The grips' pass comes first: a point 2 past a block's right end is still its grip, even
// if it lies on the next block's body.
std::optional<TransitionMarksView::Hit> TransitionMarksView::hit(QPointF at) const
{
    if (view_.isHidden) return std::nullopt;
    // Grips lie over every body, their reach included.
    for (auto it = view_.blocks.rbegin(); it != view_.blocks.rend(); ++it)
        if (gripRect(*it).adjusted(-gripReach, -gripReach, gripReach, gripReach).contains(at))
            return Hit{Hit::Kind::grip, it->cut};
    for (auto it = view_.blocks.rbegin(); it != view_.blocks.rend(); ++it)
        if (blockRect(*it).contains(at)) return Hit{Hit::Kind::body, it->cut};
    return std::nullopt;
}

double TransitionMarksView::aimedness(const FoundationKit::Uuid& cut) const
{
    const auto found = aims_.find(cut);
    // A cut with no ease isn't a drop target at present and counts as not aimed.
    if (found == aims_.end()) return 0;
    const Ease& ease = found->second;
    // An ease from 0 to 1 that began 60 ms ago has t 0.5 and reads 0.875. After 120 ms the clamp
    // inside the curve holds it at its end.
    const double t = aimEaseMs > 0 ? double(clock_.elapsed() - ease.startedMs) / aimEaseMs : 1;
    return ease.from + (ease.to - ease.from) * marksEaseOut(t);
}

void TransitionMarksView::draw(const TransitionsViewModel& view)
{
    // The lifted chip and the menu are drawn elsewhere: a carry's move that only moves the chip paints nothing.
    if (view.blocks == view_.blocks && view.targets == view_.targets && view.showsExplain == view_.showsExplain &&
        view.isHidden == view_.isHidden && view.options == view_.options) {
        // The model is kept even so, since shown() and the next comparison read it.
        view_ = view;
        return;
    }
    const qint64 now = clock_.elapsed();
    if (view.targets != view_.targets) {
        // Built afresh from the new targets, so the eases of cuts that are gone drop out.
        std::map<FoundationKit::Uuid, Ease> aims;
        for (const auto& target : view.targets) {
            const double to = target.isAimed ? 1 : 0;
            // A turned aim starts from the look shown at this moment, so turning back halfway
            // doesn't jump. An unchanged aim keeps its start time and runs on.
            const auto found = aims_.find(target.cut);
            // A target that comes up shows its look at once; only a change of aim eases.
            if (found == aims_.end()) aims[target.cut] = {to, to, now};
            else if (found->second.to != to) aims[target.cut] = {aimedness(target.cut), to, now};
            else aims[target.cut] = found->second;
        }
        // Replaced only after the loop, because aimedness reads the old eases while the new map
        // fills.
        aims_ = std::move(aims);
    }
    if (view.showsExplain != view_.showsExplain) note_ = {noteOpacity_, view.showsExplain ? 1.0 : 0.0, now};
    // Needs both models, so it runs before view_ is replaced. The steps after it read the new one.
    spoil(view_, view);
    view_ = view;
    // Started before step, which stops it again if nothing is moving.
    if (!easing_.isActive()) easing_.start();
    step();
    fitPresses();
    followOptions();
}

QRect TransitionMarksView::extent(const TransitionBlockViewModel& block) const
{
    // The shade and the badge can reach beyond the block, so they count too. The 2 units around
    // them take in edges that fall between pixels.
    QRectF area = blockRect(block).united(shadeRect(block));
    if (const auto badge = badgeRect(block)) area = area.united(*badge);
    return area.adjusted(-2, -2, 2, 2).toAlignedRect();
}

QRect TransitionMarksView::extent(const TransitionTargetViewModel& target) const
{
    return targetRect(target).adjusted(-2, -2, 2, 2).toAlignedRect();
}

// Only what changed is painted again: a length drag on a long recording repaints the one block, not hundreds.
void TransitionMarksView::spoil(const TransitionsViewModel& before, const TransitionsViewModel& after)
{
    // The loops below pair old and new marks by index, which needs equal counts; otherwise the
    // whole view is painted again.
    if (before.isHidden != after.isHidden || before.blocks.size() != after.blocks.size() ||
        before.targets.size() != after.targets.size()) {
        update();
        return;
    }
    QRegion dirty;
    // The old and new extents are joined, so the place a mark has left is cleared as well.
    for (std::size_t i = 0; i < after.blocks.size(); ++i)
        if (before.blocks[i] != after.blocks[i]) dirty += extent(before.blocks[i]).united(extent(after.blocks[i]));
    for (std::size_t i = 0; i < after.targets.size(); ++i)
        if (before.targets[i] != after.targets[i]) dirty += extent(before.targets[i]).united(extent(after.targets[i]));
    if (before.showsExplain != after.showsExplain) dirty += noteRect().adjusted(-2, -2, 2, 2).toAlignedRect();
    if (!dirty.isEmpty()) update(dirty);
}

void TransitionMarksView::step()
{
    const qint64 now = clock_.elapsed();
    // The note fades evenly: 50 ms into the 200, a fade from 0 to 1 stands at 0.25.
    const double t = double(now - note_.startedMs) / noteFadeMs;
    const double opacity = note_.from + (note_.to - note_.from) * std::clamp(t, 0.0, 1.0);
    bool moving = t < 1;
    QRegion dirty;
    if (opacity != noteOpacity_) dirty += noteRect().adjusted(-2, -2, 2, 2).toAlignedRect();
    noteOpacity_ = opacity;
    for (const auto& target : view_.targets) {
        const auto found = aims_.find(target.cut);
        // Equal ends have no change to show, and an ended ease has had its last repaint, so
        // neither adds to the region.
        if (found == aims_.end() || found->second.from == found->second.to || found->second.ended) continue;
        dirty += extent(target);
        // Its last look is painted once more when the ease is over.
        if (now - found->second.startedMs < aimEaseMs) moving = true;
        else found->second.ended = true;
    }
    if (!moving) easing_.stop();
    if (!dirty.isEmpty()) update(dirty);
}

// The twin takes presses only on the blocks and grips; kept as it is while a press is held, so the held press
// keeps its mouse through every new model.
void TransitionMarksView::fitPresses()
{
    // The parent may have deleted the twin already.
    if (!presses_) return;
    presses_->setGeometry(geometry());
    // The geometry follows during a press, but the mask waits: letGo clears press_ and calls this
    // again.
    if (press_) return;
    QRegion area;
    if (!view_.isHidden)
        for (const auto& block : view_.blocks) {
            area += blockRect(block).toAlignedRect();
            area += gripRect(block).adjusted(-gripReach, -gripReach, gripReach, gripReach).toAlignedRect();
        }
    // The grips' reach can stick out past the view's edges.
    area &= QRegion(rect());
    // An empty mask would let the twin take every press.
    presses_->setAttribute(Qt::WA_TransparentForMouseEvents, area.isEmpty());
    // An empty area is recorded but not set as a mask, so the next filled one differs from it and
    // is set.
    if (area == area_ && !area.isEmpty()) return;
    area_ = area;
    if (!area.isEmpty()) presses_->setMask(area);
}

void TransitionMarksView::followOptions()
{
    const TransitionBlockViewModel* shown = nullptr;
    // Options whose cut has no block in the model count as none, as do options while the marks are
    // hidden.
    if (view_.options && !view_.isHidden)
        for (const auto& block : view_.blocks)
            if (block.cut == view_.options->cut) shown = &block;
    if (!shown) {
        // The popover is told to close only when one was shown, not at each new model.
        if (!shownCut_) return;
        shownCut_.reset();
        popover_->follow(false);
        return;
    }
    // Another block's popover closes before this one opens.
    if (shownCut_ != shown->cut) popover_->follow(false);
    // The anchor is placed before the popover is told to follow, so it opens at the right block.
    anchor_->setGeometry(blockRect(*shown).toAlignedRect());
    shownCut_ = shown->cut;
    popover_->follow(true);
    // Brings an options view that is already up to date; before the holder exists this does
    // nothing.
    showOptions();
}

void TransitionMarksView::showOptions()
{
    if (!holder_) return;
    if (!view_.options) return;
    // The view is updated in place while it lives. The QPointer turns null when the holder takes
    // it along, and then a new one is made.
    if (options_) {
        if (options_->options() != *view_.options) options_->showOptions(*view_.options);
        return;
    }
    auto* options = new TransitionOptionsView(store_, *view_.options, holder_);
    holder_->layout()->addWidget(options);
    options_ = options;
}

QPointF TransitionMarksView::inTimeline(QPointF global) const
{
    QWidget* timeline = parentWidget();
    // Climbs to the ancestor named timeline, or to the topmost widget if none has that name.
    while (timeline && timeline->objectName() != QStringLiteral("timeline") && timeline->parentWidget())
        timeline = timeline->parentWidget();
    return timeline ? timeline->mapFromGlobal(global) : global;
}

void TransitionMarksView::pressAt(QPointF at, QPointF global)
{
    // A press that is still held ends first, so it gets its own let-go before the next one starts.
    letGo();
    const auto found = hit(at);
    if (!found) return;
    // The starting point stays fixed: moveTo measures the whole distance from here, not from the
    // last move.
    press_ = Press{*found, global};
    // Set on the application, so that events of other widgets are seen too; letGo takes it off.
    qApp->installEventFilter(this);
    if (found->kind == Hit::Kind::grip) {
        // Sent with distance 0 at the press itself, so a click without a move also has a start
        // before its let-go.
        store_.send(Block::Action{Block::View{Block::LengthDragged{found->cut, 0}}});
        return;
    }
    const QPointF place = inTimeline(global);
    store_.send(Carry::Action{Carry::View{Carry::BlockDragged{found->cut, {place.x(), place.y()}, {0, 0}}}});
}

void TransitionMarksView::moveTo(QPointF global)
{
    if (!press_) return;
    // Pressed at x 200 and now at 230, the distance sent is 30, whatever was sent before.
    const QPointF moved = global - press_->global;
    if (press_->hit.kind == Hit::Kind::grip) {
        store_.send(Block::Action{Block::View{Block::LengthDragged{press_->hit.cut, moved.x()}}});
        return;
    }
    const QPointF place = inTimeline(global);
    store_.send(Carry::Action{
        Carry::View{Carry::BlockDragged{press_->hit.cut, {place.x(), place.y()}, {moved.x(), moved.y()}}}});
}

void TransitionMarksView::releaseAt()
{
    letGo();
}

void TransitionMarksView::letGo()
{
    if (!press_) return;
    // Copied and cleared before anything is sent, so a second call made while the store answers
    // finds no press and sends nothing.
    const Press press = *press_;
    press_.reset();
    qApp->removeEventFilter(this);
    if (press.hit.kind == Hit::Kind::grip) store_.send(Block::Action{Block::View{Block::LengthLetGo{}}});
    else store_.send(Transitions::View{Transitions::BlockLetGo{press.hit.cut}});
    // The mask that was held back during the press catches up with the model.
    fitPresses();
}

void TransitionMarksView::hoverAt(QPointF at)
{
    QString help;
    if (const auto found = hit(at))
        for (const auto& block : view_.blocks)
            if (block.cut == found->cut) help = marksText(block.help);
    // Moving about within one block leaves the tooltip alone; leaving the marks gives an empty
    // text, which clears it.
    if (help == help_) return;
    help_ = help;
    if (presses_) presses_->setToolTip(help_);
}

// A release that reaches another widget, or a popup that takes the mouse, ends the press.
bool TransitionMarksView::eventFilter(QObject* watched, QEvent* event)
{
    // The twin handles its own release, so only other widgets count here. Receivers that aren't
    // widgets, such as a window's QWindow, are passed over.
    if (press_ && watched != presses_.data() && watched->isWidgetType()) {
        const bool releasedElsewhere = event->type() == QEvent::MouseButtonRelease &&
                                       static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        const bool popupShown = event->type() == QEvent::Show && static_cast<QWidget*>(watched)->isWindow() &&
                                static_cast<QWidget*>(watched)->windowType() == Qt::Popup;
        if (releasedElsewhere || popupShown) letGo();
    }
    // The event still goes on to its receiver: the filter watches and doesn't swallow.
    return QWidget::eventFilter(watched, event);
}

void TransitionMarksView::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // The mask is in the twin's own coordinates, so a move leaves it right and only the place has
    // to follow.
    if (presses_) presses_->setGeometry(geometry());
}

void TransitionMarksView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The mask is cut to the view's size, so a new size means fitting it again.
    fitPresses();
}

void TransitionMarksView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // As a sibling, the twin isn't shown or hidden along with this view.
    if (presses_) presses_->show();
    followOptions();
}

void TransitionMarksView::hideEvent(QHideEvent* event)
{
    letGo();
    if (presses_) presses_->hide();
    // Forgetting the cut lets followOptions open the popover again when the view is next shown.
    shownCut_.reset();
    popover_->follow(false);
    QWidget::hideEvent(event);
}

void TransitionMarksView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF exposed = event->rect();
    if (!view_.isHidden) {
        // Shades go down in a loop of their own before the blocks, so one block's shade can't
        // cover its neighbour. Targets, badges and the note follow on top.
        for (const auto& block : view_.blocks) {
            if (block.shadeWidth <= 0) continue;
            const QRectF shade = shadeRect(block);
            if (shade.intersects(exposed))
                painter.fillRect(shade, AppColor::withOpacity(AppColor::ink(), block.isPicked ? 0.16 : 0.09));
        }
        for (const auto& block : view_.blocks) {
            const QRectF box = blockRect(block);
            if (box.right() + 1 < exposed.left() || box.left() - 1 > exposed.right()) continue;
            paintBlock(painter, block);
        }
        // A long recording has hundreds of cuts; only those in the exposed stretch are drawn.
        const auto reaches = [&](const QRectF& box) { return box.right() + 1 >= exposed.left() && box.left() - 1 <= exposed.right(); };
        for (const auto& target : view_.targets)
            if (reaches(targetRect(target))) paintTarget(painter, target);
        // The length text is tested first, which makes sure badgeRect has a value to read. The
        // badge's own box is tested because it can stand outside its block.
        for (const auto& block : view_.blocks)
            if (block.liveLengthText && reaches(*badgeRect(block))) paintBadge(painter, block);
    }
    // Stands outside the hidden check: its opacity alone decides whether the note is painted.
    if (noteOpacity_ > 0) paintNote(painter);
}

namespace {

constexpr std::size_t marksMostKept = 32;

double marksRatio(const QPainter& painter)
{
    return painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
}

} // namespace

void TransitionMarksView::paintBlock(QPainter& painter, const TransitionBlockViewModel& block) const
{
    const QRectF box = blockRect(block);
    const double ratio = marksRatio(painter);
    // This is the key of the kept picture: what drawBlock reads from the block has to be in it, or
    // an old picture would be shown. The place and isAway stay out, since they are applied when
    // the picture is drawn.
    const BlockLook look{block.width, block.isPicked, block.showsTitle, block.title, block.symbol, ratio};
    const QPixmap& picture = DesignKit::keptPicture<BlockLook>(
        keptBlocks_, look, QSizeF(std::ceil(block.width), blockHeight), ratio,
        [&](QPainter& blockPainter) {
            blockPainter.setRenderHint(QPainter::Antialiasing);
            // Drawn at the origin, so one picture serves equal blocks at different places.
            drawBlock(blockPainter, block, QRectF(0, 0, block.width, blockHeight));
        },
        marksMostKept);
    painter.save();
    painter.setOpacity(block.isAway ? 0.3 : 1);
    painter.drawPixmap(box.topLeft(), picture);
    painter.restore();
}

void TransitionMarksView::drawBlock(QPainter& painter, const TransitionBlockViewModel& block, const QRectF& box) const
{
    const QColor& content = block.isPicked ? AppColor::canvas() : AppColor::ink();
    fillRounded(painter, box, radius, block.isPicked ? AppColor::ink() : AppColor::withOpacity(AppColor::canvas(), 0.88));
    marksStrokeInside(painter, box, AppColor::withOpacity(AppColor::ink(), block.isPicked ? 1 : 0.85), false);
    const double left = box.left() + rawValue(AppSpacing::sm);
    // Keeps the symbol inside a block that is narrower than its contents.
    painter.setClipRect(box);
    Symbols::paint(painter, QRectF(left, box.center().y() - marksSymbol / 2, marksSymbol, marksSymbol),
                   marksText(block.symbol), marksSymbol, content);
    if (block.showsTitle) {
        const double textLeft = left + marksSymbol + marksGap;
        // The title stops short of the grip laid over the block's right end.
        const double room = box.right() - gripWidth - textLeft;
        // Symbol, gap and grip take 8 + 4 + 9 = 21 besides the left padding, so a block no wider
        // than that gets no title.
        if (room > 0) {
            const FittedLine line = fitLine(marksText(block.title), marksTitleFont(), room, 1);
            painter.setFont(line.font);
            painter.setPen(content);
            painter.drawText(QRectF(textLeft, box.top(), room, box.height()), Qt::AlignLeft | Qt::AlignVCenter, line.text);
        }
    }
    const TrackGripLines grip{7, blockHeight, gripReach, content};
    // Centred in the 9 units of gripRect, so the lines sit where the press is taken.
    grip.paint(painter, QPointF(box.right() - gripWidth / 2, box.center().y()));
}

void TransitionMarksView::paintTarget(QPainter& painter, const TransitionTargetViewModel& target) const
{
    const QRectF box = targetRect(target);
    // Rounding to steps of 1/24 limits an ease to 25 looks per width, symbol and ratio. An
    // aimedness of 0.875 is step 21.
    const int step = int(std::lround(aimedness(target.cut) * aimSteps));
    const double ratio = marksRatio(painter);
    const TargetLook look{target.width, step, target.symbol, ratio};
    const QPixmap& picture = DesignKit::keptPicture<TargetLook>(
        keptTargets_, look, QSizeF(std::ceil(target.width), blockHeight), ratio,
        [&](QPainter& targetPainter) {
            targetPainter.setRenderHint(QPainter::Antialiasing);
            // Drawn from the rounded step and not the exact value, so the picture matches its key.
            drawTarget(targetPainter, target, QRectF(0, 0, target.width, blockHeight), double(step) / aimSteps);
        },
        marksMostKept);
    painter.drawPixmap(box.topLeft(), picture);
}

void TransitionMarksView::drawTarget(QPainter& painter, const TransitionTargetViewModel& target, const QRectF& box,
                                     double aimed) const
{
    fillRounded(painter, box, radius, marksMix(AppColor::withOpacity(AppColor::canvas(), 0.7), AppColor::ink(), aimed));
    // The dashes give way to the solid line as the aim turns.
    if (aimed < 1) {
        painter.save();
        painter.setOpacity(1 - aimed);
        marksStrokeInside(painter, box, AppColor::ink(), true);
        painter.restore();
    }
    if (aimed > 0) {
        painter.save();
        painter.setOpacity(aimed);
        marksStrokeInside(painter, box, AppColor::ink(), false);
        painter.restore();
    }
    const QRectF symbol(box.center().x() - marksSymbol / 2, box.center().y() - marksSymbol / 2, marksSymbol, marksSymbol);
    painter.save();
    // The symbol cross-fades between two colours: at 0.25 aimed, the ink one has opacity 0.75 and
    // the canvas one 0.25.
    if (aimed < 1) {
        painter.setOpacity(1 - aimed);
        Symbols::paint(painter, symbol, marksText(target.symbol), marksSymbol, AppColor::ink());
    }
    if (aimed > 0) {
        // setOpacity replaces the value set above and doesn't multiply with it.
        painter.setOpacity(aimed);
        Symbols::paint(painter, symbol, marksText(target.symbol), marksSymbol, AppColor::canvas());
    }
    painter.restore();
}

void TransitionMarksView::paintBadge(QPainter& painter, const TransitionBlockViewModel& block) const
{
    const auto badge = badgeRect(block);
    if (!badge) return;
    fillCapsule(painter, *badge, AppColor::ink());
    drawCentredText(painter, *badge, marksText(*block.liveLengthText), marksTagFont(), AppColor::canvas());
}

void TransitionMarksView::paintNote(QPainter& painter) const
{
    const QRectF note = noteRect();
    painter.save();
    // Set once for the capsule and its text, so both fade together.
    painter.setOpacity(noteOpacity_);
    fillCapsule(painter, note, AppColor::ink());
    drawCentredText(painter, note, marksNoteText(), marksTagFont(), AppColor::canvas());
    painter.restore();
}

} // namespace EditorFeature
