#pragma once

#include "EditorFeature/UI/Angles/AnglePieceView.h"
#include "EditorFeature/UI/Angles/AnglesReducer.h"

#include <FoundationKit/Uuid.h>
#include <StoreKit/Store.h>

#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <set>
#include <string>

namespace EditorFeature {

using AnglesStore = StoreKit::ScopedStore<AnglesReducer::State, AnglesReducer::Action>;

// One angle's row, one painted widget: its reaches (faint, dashed) and shown stretches (solid) with their
// stills, its pieces with their grips, and its hint. Its x is the tracks' x. A grip drags that end of its
// piece, a body moves the piece, both from the first press, with raw x sent on every move and one let-go at
// the end, also when the release goes elsewhere; the secondary button on a piece opens its menu. Presses on
// nothing (the hint included) fall through to the ground. The widget stays through the re-lays of a drag,
// so it keeps the mouse.
class AngleTrackView : public QWidget {
    Q_OBJECT
public:
    static constexpr int rowHeight = 44;
    static constexpr double hiddenOpacity = 0.35;

    AngleTrackView(AnglesStore store, std::string file, QWidget* parent = nullptr);
    ~AngleTrackView() override;

    // The pieces the playhead can cut now.
    void setCuttable(std::set<FoundationKit::Uuid> cuttable);
    const std::set<FoundationKit::Uuid>& cuttable() const { return cuttable_; }

    // The row's model; none while its angle has no track.
    const std::optional<AngleTrackViewModel>& track() const { return track_; }

    // What a point hits: a grip (of which end) before any body, later pieces over earlier ones.
    struct Hit {
        FoundationKit::Uuid piece;
        std::optional<bool> grip;
        bool operator==(const Hit&) const = default;
    };
    std::optional<Hit> hit(QPointF at) const;

    QMenu* menu() const { return menu_; }
    int paints() const { return paints_; }

    QSize sizeHint() const override;

    // Draws a row's stretches, stills and pieces, and its hint, as the view does.
    static void paintTrack(QPainter& painter, const AngleTrackViewModel& track, const std::set<FoundationKit::Uuid>& cuttable,
                           const QRectF& exposed);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Drag {
        Hit hit;
        // Tracks' x at the press, and the global point: the row may be laid again under the pointer.
        double startX = 0;
        QPointF pressGlobal;
    };

    std::optional<AngleTrackViewModel> trackOf(const std::vector<AngleTrackViewModel>& tracks) const;
    void showTrack(std::optional<AngleTrackViewModel> track);
    void send(AnglePieceDragReducer::View action) const;
    void finishDrag();
    void openMenu(const FoundationKit::Uuid& piece, QPoint global);
    void showHelp(QPointF at);

    AnglesStore store_;
    std::string file_;
    std::optional<AngleTrackViewModel> track_;
    std::set<FoundationKit::Uuid> cuttable_;
    std::optional<Drag> drag_;
    QPointer<QMenu> menu_;
    QString help_;
    int paints_ = 0;
};

} // namespace EditorFeature
