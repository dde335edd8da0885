#pragma once

#include <FoundationKit/Geometry.h>

#include <QRectF>
#include <QString>

#include <span>

class QPainter;

namespace EditorFeature {

// One sound block drawn from its values, in its own space: the origin at the block's top-left corner, y down.
// Background, the waveform bars of the visible stretch, the border, the volume line, the level
// label while held or hovered, and the band over the line that takes hover and vertical drags. The recorded
// sounds' lanes and the added clips' lanes draw their blocks with it.
struct SoundBlockView {
    double width = 8;
    double near = 0;
    double far = 0;
    // x from `near`, y from the block's top; not owned.
    std::span<const FoundationKit::Rect> bars;
    double lineY = 4;
    QString levelText;
    bool isPicked = false;
    bool isMuted = false;
    bool isHeld = false;
    // The pointer is over the band.
    bool isOver = false;

    static constexpr double height = 26;
    static constexpr double radius = 6;

    // The volume line as filled.
    QRectF line() const;
    // Where the line can be taken: 11 points high on the line, 12 points clear of both ends.
    QRectF band() const;
    // The level label's capsule; only drawn while held or hovered.
    QRectF label() const;
    bool showsLabel() const { return isHeld || isOver; }

    void paint(QPainter& painter) const;
    // Only `exposed` (the block's own points) is repainted: a long block's straight middle is drawn plainly there.
    void paint(QPainter& painter, const QRectF& exposed) const;

    static constexpr const char* bandHelp = "Drag up or down to make it louder or quieter";
};

} // namespace EditorFeature
