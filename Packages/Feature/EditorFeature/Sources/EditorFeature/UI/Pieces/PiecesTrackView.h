#pragma once

#include "EditorFeature/UI/Pieces/CutMarksView.h"
#include "EditorFeature/UI/Pieces/PieceEdgesView.h"
#include "EditorFeature/UI/Pieces/PiecesKeptBand.h"
#include "EditorFeature/UI/Pieces/PiecesKeptPictures.h"
#include "EditorFeature/UI/Pieces/PiecesReducer.h"

#include <StoreKit/Store.h>

#include <QImage>
#include <QMenu>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace EditorFeature {

// The screen row, one painted widget: the band with its film strip, dimmed stretches, outline and click dots,
// the picked piece's tint, every piece's outline and grips, and the cut marks with their popover. Its x is the
// tracks' x. A press on a piece picks and seeks and its drag seeks; a grip drags that end of its piece, with
// Alt skipping the snap, and always ends in one let-go, also when the release goes elsewhere; a click on a mark
// shows its cut's options; the secondary button on a piece opens its menu. The widget stays through the
// re-lays of a drag, so it keeps the mouse.
class PiecesTrackView : public QWidget {
public:
    static constexpr int rowHeight = 48;
    // The marks straddle the row's top edge by 7 points and take clicks 3 beyond: the view starts this far
    // above its row. Above the row only the marks take presses.
    static constexpr int reachAbove = 10;

    explicit PiecesTrackView(PiecesStore store, QWidget* parent = nullptr);
    ~PiecesTrackView() override;

    // The pieces a cut at the playhead would split now.
    void setCuttable(std::set<int> cuttable);
    const std::set<int>& cuttable() const { return cuttable_; }

    // What a point of the view hits: marks over grips over pieces.
    struct Hit {
        enum class Kind { mark, grip, piece };
        Kind kind = Kind::piece;
        int index = 0;
        bool opens = false;
        FoundationKit::Uuid cut;
        bool operator==(const Hit&) const = default;
    };
    std::optional<Hit> hit(QPointF at) const;

    // The open context menu, if any.
    QMenu* menu() const { return menu_; }
    CutMarksView& marks() const { return *marks_; }
    int paints() const { return paints_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Drag {
        Hit hit;
        // Tracks' x at the press, and the global point: the view may be laid again under the pointer.
        double startX = 0;
        QPointF pressGlobal;
    };
    // A dot's picture depends on the quarter pixel and the pixel ratio.
    using DotLook = std::pair<int, double>;
    // The film strip as drawn at full strength, for one pixel ratio and one place within a device pixel; `area`
    // is in device pixels, counted from the painter's whole-pixel origin.
    struct KeptStrip {
        double ratio = 0;
        QPointF within;
        QRect area;
        QImage picture;
        // The stills' parts left out, hidden under the grips when it was drawn: in device pixels from the painter's
        // whole-pixel origin, as `area` is.
        std::vector<QRect> left;
    };
    // The whole view as last painted, for one pixel ratio and one place within a device pixel, in device pixels
    // from the painter's whole-pixel origin.
    struct KeptRow {
        double ratio = 0;
        QPointF within;
        QImage picture;
    };

    void draw(const PiecesTrackViewModel& model);
    void spoil(const PiecesTrackViewModel& before, const PiecesTrackViewModel& after);
    void spoil(double from, double to);
    bool paintKeptRow(QPainter& painter);
    std::pair<double, double> wholeFills(std::pair<double, double> stretch) const;
    void paintRow(QPainter& painter, const QRectF& area);
    void paintBand(QPainter& painter, const QRectF& exposed);
    bool paintKeptStrip(QPainter& painter, const QPainterPath& band);
    void dropStrip();
    // `drawn(index)` gives the parts of the still of that index to draw, each a rectangle the slot's clip is
    // narrowed to (a null one: the whole slot).
    template <class Drawn>
    void drawStills(QPainter& painter, const QPainterPath& band, const QRectF& within, Drawn drawn) const;
    void paintDots(QPainter& painter, const QRectF& exposed, const PiecesBlend* blend);
    void paintPicked(QPainter& painter, const QRectF& exposed);
    void send(PiecesReducer::View action) const;
    void finishDrag();
    void openMenu(int index, QPoint global);
    void showHelp(QPointF at);
    void fitMask();

    PiecesStore store_;
    PiecesTrackViewModel model_;
    std::set<int> cuttable_;
    PieceEdgesView edges_;
    std::unique_ptr<CutMarksView> marks_;
    std::optional<Drag> drag_;
    std::optional<FoundationKit::Uuid> pressedMark_;
    QPointer<QMenu> menu_;
    QString help_;
    std::vector<QRect> markAreas_;
    QSize maskSize_;
    // While a grip is dragged the mask is the whole view.
    bool wholeMask_ = false;
    PiecesKeptPictures<DotLook> dots_;
    std::optional<KeptStrip> strip_;
    QImage stripMemory_;
    std::optional<KeptRow> row_;
    QImage rowMemory_;
    // The stretch of x, in the view's points, that the kept row no longer shows as the model has it.
    std::optional<std::pair<double, double>> spoiled_;
    int paints_ = 0;
    // While a row is painted: what its grips cover, and the device pixels the paint may reach.
    const PiecesCover* cover_ = nullptr;
    QRect drawnArea_;
    // While the kept row is drawn: its picture, to blend the kept pictures into.
    const PiecesBlend* blend_ = nullptr;
    PiecesKeptBand band_;
};

} // namespace EditorFeature
