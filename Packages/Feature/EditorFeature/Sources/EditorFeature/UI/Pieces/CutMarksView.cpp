/*
 * Draws the row's cut marks, finds the one under a point and runs the options popover of the shown
 * cut. The marks are not widgets: paint() draws them from kept pictures where the painter has a
 * pixel grid, and hit() walks the same models backwards. follow() takes the reducer's state, moves
 * an anchor widget to the shown mark and opens or closes the popover there. shownCut_ remembers
 * which mark that was, and showOptions() fills the popover's holder, whether the holder or the
 * options come first.
 */
#include "EditorFeature/UI/Pieces/CutMarksView.h"

#include "EditorFeature/UI/Pieces/PiecesPixelPlace.h"

#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace EditorFeature {

namespace {

constexpr std::size_t cutMarksMostKept = 40;

} // namespace

CutMarksView::CutMarksView(QWidget& row, PiecesStore store) : store_(std::move(store))
{
    // The marks have no widgets of their own, so this one gives the popover something to point at.
    // It lets the mouse through, or it would take the shown mark's clicks from the row.
    anchor_ = new QWidget(&row);
    anchor_->setObjectName(QStringLiteral("cutMarkAnchor"));
    anchor_->setAttribute(Qt::WA_TransparentForMouseEvents);
    anchor_->setGeometry(0, 0, int(CutMarkView::least), int(CutMarkView::least));
    popover_ = std::make_unique<FlagPopover>(
        *anchor_,
        [this] {
            auto* holder = new QWidget;
            holder->setObjectName(QStringLiteral("cutOptionsHolder"));
            auto* box = new QVBoxLayout(holder);
            box->setContentsMargins(0, 0, 0, 0);
            holder_ = holder;
            // The holder may be built after follow() chose a cut, so it is filled from the store's
            // present state.
            if (shownCut_) showOptions(store_.state().track.cutOptions, *shownCut_);
            return holder;
        },
        [this] { store_.send(PiecesReducer::View{PiecesReducer::CutOptionsDismissed{}}); },
        CoordinatorsKit::ArrowEdge::top);
}

CutMarksView::~CutMarksView() = default;

CutMarkView CutMarksView::mark(const CutMarkViewModel& model)
{
    return {model.id, model.isPicked, model.gapLabel};
}

void CutMarksView::paint(QPainter& painter, const PiecesTrackViewModel& track, double top, const QRectF& exposed,
                         const PiecesBlend* blend)
{
    const double left = exposed.left() - CutMarkView::reach;
    const double right = exposed.right() + CutMarkView::reach;
    const auto grid = PiecesPixelGrid::of(painter);
    // Done before any mark is placed, as placed_ holds pointers to kept pictures until the end of
    // this call.
    kept_.trim(cutMarksMostKept);
    for (const CutMarkViewModel& model : track.cutMarks) {
        if (model.x > right) continue;
        const CutMarkView one = mark(model);
        // Only a labelled mark is wider than the least.
        const QSizeF size = model.gapLabel ? one.size() : QSizeF(CutMarkView::least, CutMarkView::least);
        // With the exposed area starting at 100, left is 97: a plain mark at 75 ends at 92 and is
        // skipped, while one 39 wide ends at 114 and is drawn.
        if (model.x + size.width() < left) continue;
        // The blend is passed on only with a grid, since placing a mark for it needs the grid's
        // device pixels.
        drawMark(painter, grid, one, size, topLeft(model, top), grid ? blend : nullptr);
    }
    // Only drawMark() with a blend fills placed_, so past this line blend is not null.
    if (placed_.empty()) return;
    // Dense marks lie mostly under the opaque middles of the marks after them: from the front back, only the
    // columns of each that show are kept, then all are drawn from the back.
    PiecesCover cover(blend->clip().left(), blend->clip().width());
    for (auto it = placed_.rbegin(); it != placed_.rend(); ++it) {
        it->columns = cover.seeThenAdd(it->picture->shape, it->device).columns;
    }
    for (const Placed& each : placed_)
        if (each.columns.second > each.columns.first)
            blend->draw(each.picture->image, each.device, 0, -1, each.columns.first, each.columns.second);
    // The pointers hold for this paint only; the next one may trim the pictures behind them.
    placed_.clear();
}

void CutMarksView::drawMark(QPainter& painter, const std::optional<PiecesPixelGrid>& grid, const CutMarkView& mark,
                            QSizeF size, QPointF at, const PiecesBlend* blend)
{
    const auto place = grid ? std::optional(grid->place(at)) : std::nullopt;
    // With no place on a pixel grid a kept picture can't be used, so the mark is painted directly
    // and the painter's state put back.
    if (!place) {
        painter.save();
        painter.translate(at);
        mark.paint(painter);
        painter.restore();
        return;
    }
    // The key names everything the picture depends on and leaves the cut's id out, so marks that
    // look alike share one picture. Anything new that CutMarkView::paint() reads has to join it,
    // or stale pictures would be shown.
    const MarkLook look{mark.isPicked, mark.gapLabel, place->quarter, place->ratio};
    // The extra point of width gives room for the sideways shift applied below.
    const PiecesKeptPicture& picture = kept_.of(look, size + QSizeF(1, 0), place->ratio, [&](QPainter& markPainter) {
        markPainter.translate(place->shift(), 0);
        mark.paint(markPainter);
    });
    if (blend) {
        placed_.push_back({&picture, grid->pixel(place->whole)});
    } else {
        painter.drawPixmap(place->whole, picture.picture);
    }
}

std::optional<FoundationKit::Uuid> CutMarksView::hit(const PiecesTrackViewModel& track, double top, QPointF at)
{
    // Later marks are painted over earlier ones, so the search runs from the back and the topmost
    // mark takes the click where two overlap.
    for (auto it = track.cutMarks.rbegin(); it != track.cutMarks.rend(); ++it) {
        // Unlabelled marks are all alike: no text to measure.
        const CutMarkView one = mark(*it);
        const QPointF corner = topLeft(*it, top);
        const QRectF area = it->gapLabel ? one.hitRect(corner)
                                         : QRectF(corner, QSizeF(CutMarkView::least, CutMarkView::least))
                                               .adjusted(-CutMarkView::reach, -CutMarkView::reach, CutMarkView::reach,
                                                         CutMarkView::reach);
        if (area.contains(at)) return it->id;
    }
    return std::nullopt;
}

// Brings the popover in line with the state. A shown cut without a mark in the track counts as
// none shown, and the popover is then closed once, not on each call.
void CutMarksView::follow(const PiecesReducer::State& state, double top)
{
    const CutMarkViewModel* shown = nullptr;
    if (state.cutShown)
        for (const CutMarkViewModel& model : state.track.cutMarks)
            if (model.id == *state.cutShown) {
                shown = &model;
                break;
            }
    if (!shown) {
        if (!shownCut_) return;
        shownCut_.reset();
        popover_->follow(false);
        return;
    }
    // Another mark's popover closes before this one opens.
    if (shownCut_ != shown->id) popover_->follow(false);
    // Set on each call, so the anchor keeps up when the mark moves. Rounding goes outwards: a mark
    // from 10.4 to 27.4 gets an anchor from 10 to 28.
    anchor_->setGeometry(mark(*shown).rect(topLeft(*shown, top)).toAlignedRect());
    // Set before the popover is told to open, because the builder of its content reads shownCut_
    // to know whose options to show.
    shownCut_ = shown->id;
    popover_->follow(true);
    showOptions(state.track.cutOptions, shown->id);
}

// Leaves the reducer's state as it is, so a later follow() with the cut still shown asks the
// popover to open again.
void CutMarksView::close()
{
    shownCut_.reset();
    popover_->follow(false);
}

// Replaces the options view in the holder when the options or the cut changed. The view's
// callbacks copy the store and the cut, so they don't rely on the reference passed in here.
void CutMarksView::showOptions(const std::optional<CutOptionsViewModel>& options, const FoundationKit::Uuid& cut)
{
    // Without a holder there is nowhere to put the view; the popover's builder calls this again
    // once it has made one.
    if (!holder_) return;
    // The cut is compared too: two cuts can have equal options, and a view kept from the first
    // would send its actions for the wrong cut.
    if (options_ && options && options_->options() == *options && optionsCut_ == cut) return;
    // Its own button may be what changed the options: gone once that click is over.
    if (options_) {
        options_->hide();
        options_->deleteLater();
        options_ = nullptr;
    }
    optionsCut_ = cut;
    // The old view is already on its way out here, so a cut without options leaves the holder
    // empty.
    if (!options) return;
    // The buttons send the mark's own cut, whatever the options name.
    auto* view = new CutOptionsView(
        *options, [store = store_, cut] { store.send(PiecesReducer::View{PiecesReducer::JoinTapped{cut}}); },
        [store = store_, cut](TransitionKind kind) {
            store.send(PiecesReducer::View{PiecesReducer::QuickTransitionChosen{cut, kind}});
        },
        {}, holder_);
    holder_->layout()->addWidget(view);
    options_ = view;
}

} // namespace EditorFeature
