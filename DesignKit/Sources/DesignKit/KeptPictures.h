#pragma once

#include <QPainter>
#include <QPixmap>
#include <QSizeF>

#include <algorithm>
#include <cstddef>
#include <deque>
#include <utility>

namespace DesignKit {

// A transparent picture of `size` points at `ratio` device pixels a point, painted once by `paint`.
template <typename Paint>
QPixmap paintedPicture(QSizeF size, double ratio, Paint&& paint)
{
    QPixmap picture((size * ratio).toSize());
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    paint(painter);
    painter.end();
    return picture;
}

// A picture painted once for a look and kept, the latest first, for a control that paints the same thing over
// and over: the one kept for `look`, or else one `paint` makes at `size` points and `ratio` device pixels a
// point (the oldest of `most` making way). `paint` is taken as it comes: a row may ask thousands of times a paint,
// and wrapping its lambda in a std::function would allocate at each ask.
template <typename Look, typename Paint>
const QPixmap& keptPicture(std::deque<std::pair<Look, QPixmap>>& kept, const Look& look, QSizeF size, double ratio,
                           Paint&& paint, std::size_t most = 8)
{
    const auto found = std::find_if(kept.begin(), kept.end(), [&](const auto& entry) { return entry.first == look; });
    if (found != kept.end()) return found->second;
    QPixmap picture = paintedPicture(size, ratio, paint);
    if (kept.size() >= most) kept.pop_back();
    kept.emplace_front(look, std::move(picture));
    return kept.front().second;
}

} // namespace DesignKit
