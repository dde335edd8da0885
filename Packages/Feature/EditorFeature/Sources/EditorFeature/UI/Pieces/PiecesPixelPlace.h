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
// thousands of dots and grips was a good part of the row's paint). Points are mapped here as Qt maps them for a
// transform that only moves and scales, to the same bits, without a call for each of thousands.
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

    QPointF toDevice(QPointF at) const { return {device.m11() * at.x() + device.dx(), device.m22() * at.y() + device.dy()}; }
    QPointF fromDevice(QPointF at) const { return {back.m11() * at.x() + back.dx(), back.m22() * at.y() + back.dy()}; }
    // The device pixel a kept picture placed at `at` starts on, rounded as std::lround rounds.
    QPoint pixel(QPointF at) const
    {
        const QPointF onDevice = toDevice(at);
        return {int(nearest(onDevice.x())), int(nearest(onDevice.y()))};
    }

    PiecesPixelPlace place(QPointF at) const
    {
        const QPointF onDevice = toDevice(at);
        const QPointF whole(below(onDevice.x()), nearest(onDevice.y()));
        const int quarter = std::clamp(int(nearest((onDevice.x() - whole.x()) * 4)), 0, 4);
        return PiecesPixelPlace{fromDevice(whole), quarter, ratio};
    }

    // std::floor and std::round (halves away from zero) for the places a row holds, inline: each was a call.
    static double below(double x)
    {
        if (!(std::abs(x) < 4e15)) return std::floor(x);
        const double whole = double(static_cast<long long>(x));
        return whole > x ? whole - 1 : whole;
    }
    static double nearest(double x)
    {
        if (!(std::abs(x) < 4e15)) return std::round(x);
        const double whole = double(static_cast<long long>(x));
        const double part = x - whole;
        return part >= 0.5 ? whole + 1 : part <= -0.5 ? whole - 1 : whole;
    }
};

inline std::optional<PiecesPixelPlace> PiecesPixelPlace::of(const QPainter& painter, QPointF at)
{
    const auto grid = PiecesPixelGrid::of(painter);
    if (!grid) return std::nullopt;
    return grid->place(at);
}

} // namespace EditorFeature
