#pragma once

#include "EditorFeature/UI/Pieces/CutMarkView.h"
#include "EditorFeature/UI/Pieces/CutOptionsView.h"
#include "EditorFeature/UI/Pieces/PiecesBlend.h"
#include "EditorFeature/UI/Pieces/PiecesCover.h"
#include "EditorFeature/UI/Pieces/PiecesKeptPictures.h"
#include "EditorFeature/UI/Pieces/PiecesPixelPlace.h"
#include "EditorFeature/UI/Pieces/PiecesReducer.h"
#include "EditorFeature/UI/Timeline/FlagPopover.h"

#include <StoreKit/Store.h>

#include <QPixmap>
#include <QPointer>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

class QPainter;
class QWidget;

namespace EditorFeature {

using PiecesStore = StoreKit::ScopedStore<PiecesReducer::State, PiecesReducer::Action>;

// The marks of all cuts, each moved by (x, top − 7) so it straddles the row's top edge at `top`, and the one
// popover of the cut whose options are shown. The popover follows the state's `cutShown`; closed from outside
// it sends one `cutOptionsDismissed`. Marks look alike by the hundreds, so each look is painted once (per
// quarter of a device pixel) and kept.
class CutMarksView {
public:
    static constexpr double above = 7;

    // `row` draws the marks; the popover hangs on a mark-sized stand-in inside it.
    CutMarksView(QWidget& row, PiecesStore store);
    ~CutMarksView();
    CutMarksView(const CutMarksView&) = delete;
    CutMarksView& operator=(const CutMarksView&) = delete;

    static CutMarkView mark(const CutMarkViewModel& model);
    static QPointF topLeft(const CutMarkViewModel& model, double top) { return {model.x, top - above}; }

    // Only what reaches into `exposed` (the painter's coordinates) is drawn.
    // With `blend`, the kept pictures go straight into the painter's picture.
    void paint(QPainter& painter, const PiecesTrackViewModel& track, double top, const QRectF& exposed,
               const PiecesBlend* blend = nullptr);
    // The mark under a point, the frontmost first.
    static std::optional<FoundationKit::Uuid> hit(const PiecesTrackViewModel& track, double top, QPointF at);

    // Opens, moves or closes the popover for the state; `top` in the row widget's coordinates.
    void follow(const PiecesReducer::State& state, double top);
    // Closed without telling the state, as when the row goes away.
    void close();

    FlagPopover& popover() const { return *popover_; }
    // The options shown, while the popover has any.
    CutOptionsView* options() const { return options_; }

private:
    // What a mark's picture depends on: picked, label; the quarter pixel and the pixel ratio.
    using MarkLook = std::tuple<bool, std::optional<std::string>, int, double>;
    // `size` is the mark's own, measured once by the caller.
    void drawMark(QPainter& painter, const std::optional<PiecesPixelGrid>& grid, const CutMarkView& mark, QSizeF size,
                  QPointF at, const PiecesBlend* blend);
    void showOptions(const std::optional<CutOptionsViewModel>& options, const FoundationKit::Uuid& cut);

    PiecesStore store_;
    QWidget* anchor_ = nullptr;
    QPointer<QWidget> holder_;
    QPointer<CutOptionsView> options_;
    std::optional<FoundationKit::Uuid> optionsCut_;
    std::optional<FoundationKit::Uuid> shownCut_;
    std::unique_ptr<FlagPopover> popover_;
    PiecesKeptPictures<MarkLook> kept_;
    // While marks are blended: each one's picture on its device pixel, and the columns of it to draw.
    struct Placed {
        const PiecesKeptPicture* picture = nullptr;
        QPoint device;
        std::pair<int, int> columns{0, -1};
    };
    std::vector<Placed> placed_;
};

} // namespace EditorFeature
