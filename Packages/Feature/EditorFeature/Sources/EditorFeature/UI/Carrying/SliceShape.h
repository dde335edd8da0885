#pragma once

#include <QPainterPath>
#include <QRectF>

#include <optional>
#include <utility>

namespace EditorFeature {

// Cuts one slice out of the tracks' picture: the whole height of the rectangle it is drawn in, between `from`
// and `to` (reaching far past the rectangle on an open side). Edges the wrong way round cut nothing.
//
// While rooms spring open and shut the lanes interpolate the pair of edges, an open side standing as
// -far or +far; reading a pair back, anything at or beyond them is open again.
struct SliceShape {
    static constexpr double far = 10000;

    std::optional<double> from;
    std::optional<double> to;

    QRectF rect(const QRectF& in) const;
    QPainterPath path(const QRectF& in) const;

    std::pair<double, double> animatableData() const;
    void setAnimatableData(std::pair<double, double> data);

    bool operator==(const SliceShape&) const = default;
};

} // namespace EditorFeature
