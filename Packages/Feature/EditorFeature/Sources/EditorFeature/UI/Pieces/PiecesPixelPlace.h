#pragma once

#include <QPainter>
#include <QPointF>

#include <algorithm>
#include <cmath>
#include <optional>

namespace EditorFeature {

// Where a small picture drawn once and kept goes: the screen row draws hundreds of alike grips, marks and dots
// at fractional x, so each is kept for the nearest quarter of a device pixel and placed on a whole one.
struct PiecesPixelPlace {
    // In the painter's coordinates.
    QPointF whole;
    // 0...4: how many quarter device pixels the picture is drawn to the right.
    int quarter = 0;
    double ratio = 1;

    // Empty when the painter turns, skews or scales unevenly: then draw straight.
    static std::optional<PiecesPixelPlace> of(const QPainter& painter, QPointF at)
    {
        const QTransform& device = painter.deviceTransform();
        const double ratio = device.m11();
        if (device.type() > QTransform::TxScale || device.m22() != ratio || ratio <= 0) return std::nullopt;
        const QPointF onDevice = device.map(at);
        const QPointF whole(std::floor(onDevice.x()), std::round(onDevice.y()));
        const int quarter = std::clamp(int(std::lround((onDevice.x() - whole.x()) * 4)), 0, 4);
        return PiecesPixelPlace{device.inverted().map(whole), quarter, ratio};
    }
    // The shift to give the kept picture's painter, in points.
    double shift() const { return quarter / 4.0 / ratio; }
};

} // namespace EditorFeature
