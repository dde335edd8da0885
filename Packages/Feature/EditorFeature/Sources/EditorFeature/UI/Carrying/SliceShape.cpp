/*
 * Gives a slice's clip rectangle and path, and converts its optional edges to and from a pair of
 * plain numbers that can be interpolated.
 */
#include "EditorFeature/UI/Carrying/SliceShape.h"

#include <algorithm>

namespace EditorFeature {

QRectF SliceShape::rect(const QRectF& in) const
{
    const double left = from.value_or(in.left() - far);
    const double right = to.value_or(in.right() + far);
    // Crossed edges, such as 200 and 150, give width 0 instead of -50.
    return QRectF(left, in.top(), std::max(right - left, 0.0), in.height());
}

QPainterPath SliceShape::path(const QRectF& in) const
{
    QPainterPath path;
    path.addRect(rect(in));
    return path;
}

std::pair<double, double> SliceShape::animatableData() const
{
    return {from.value_or(-far), to.value_or(far)};
}

void SliceShape::setAnimatableData(std::pair<double, double> data)
{
    from = data.first <= -far ? std::nullopt : std::optional(data.first);
    to = data.second >= far ? std::nullopt : std::optional(data.second);
}

} // namespace EditorFeature
