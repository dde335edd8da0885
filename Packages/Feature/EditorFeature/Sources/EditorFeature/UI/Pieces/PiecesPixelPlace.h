#pragma once

#include <QPainter>
#include <QPointF>
#include <QTransform>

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
    static std::optional<PiecesPixelPlace> of(const QPainter& painter, QPointF at);
    // The shift to give the kept picture's painter, in points.
    double shift() const { return quarter / 4.0 / ratio; }
};

// The painter's transform read and inverted once for all the places of one paint (inverting it for each of
// thousands of dots and grips was a good part of the row's paint).
struct PiecesPixelGrid {
    QTransform device;
    QTransform back;
    double ratio = 1;

    // Empty when the painter turns, skews or scales unevenly. Valid while the painter's transform stays.
    static std::optional<PiecesPixelGrid> of(const QPainter& painter)
    {
        const QTransform& device = painter.deviceTransform();
        const double ratio = device.m11();
        if (device.type() > QTransform::TxScale || device.m22() != ratio || ratio <= 0) return std::nullopt;
        return PiecesPixelGrid{device, device.inverted(), ratio};
    }

    PiecesPixelPlace place(QPointF at) const
    {
        const QPointF onDevice = device.map(at);
        const QPointF whole(std::floor(onDevice.x()), std::round(onDevice.y()));
        const int quarter = std::clamp(int(std::lround((onDevice.x() - whole.x()) * 4)), 0, 4);
        return PiecesPixelPlace{back.map(whole), quarter, ratio};
    }
};

inline std::optional<PiecesPixelPlace> PiecesPixelPlace::of(const QPainter& painter, QPointF at)
{
    const auto grid = PiecesPixelGrid::of(painter);
    if (!grid) return std::nullopt;
    return grid->place(at);
}

} // namespace EditorFeature
