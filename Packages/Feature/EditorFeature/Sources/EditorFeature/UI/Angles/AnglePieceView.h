#pragma once

#include "EditorFeature/UI/Angles/AnglePieceDragReducer.h"
#include "EditorFeature/UI/Angles/AngleTrackViewModel.h"
#include "EditorFeature/UI/TrackViews/TrackGripLines.h"

#include <FoundationKit/Uuid.h>

#include <QPointF>
#include <QRectF>

#include <optional>

class QPainter;

namespace EditorFeature {

// One shown angle piece as its row draws it: a rounded outline (tinted while picked) with a grip inside each
// end, and the actions its presses make. The row widget keeps the mouse; this only draws, hit-tests and words.
struct AnglePieceView {
    FoundationKit::Uuid piece;
    // The piece's frame in the row: its hit box, 34 points tall.
    QRectF frame;
    bool isPicked = false;
    bool isCuttable = false;

    static constexpr double radius = 7;
    // The grips' look: 10-point lines in a 34-point frame, grabbed 2 points beyond it.
    static TrackGripLines grip();

    static AnglePieceView of(const AnglePieceViewModel& model, bool isCuttable);

    void paint(QPainter& painter) const;
    // The grip under a point: true for the start's; grips are tried before the body.
    std::optional<bool> gripAt(QPointF at) const;
    bool bodyHits(QPointF at) const;
    QPointF gripCentre(bool starts) const;

    AnglePieceDragReducer::View bodyDragged(double startX, double x) const { return AnglePieceDragReducer::PieceBodyDragged{piece, startX, x}; }
    AnglePieceDragReducer::View endDragged(bool starts, double startX, double x) const
    {
        return AnglePieceDragReducer::PieceEndDragged{piece, starts, startX, x};
    }
    AnglePieceDragReducer::View cutHere() const { return AnglePieceDragReducer::CutHereTapped{piece}; }
    AnglePieceDragReducer::View showRecordingHere() const { return AnglePieceDragReducer::ShowRecordingHereTapped{piece}; }

    bool operator==(const AnglePieceView&) const = default;
};

} // namespace EditorFeature
