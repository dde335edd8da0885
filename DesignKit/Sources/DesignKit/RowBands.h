#pragma once

#include <QRectF>

#include <functional>

class QPainter;

namespace DesignKit {

// Qt's raster engine hands each blend of more than about a hundred spans (rows, or a few a row where
// antialiased) to its thread pool and waits for it. For a tall shape that is many wake-ups for little work,
// and on busy cores the wait outlasts the fill. `paint` is run once for each band of `rows` whole device rows
// of `area` (in the painter's coordinates), clipped to it, so each blend stays on this thread; the pixels are
// the same. Where the painter does not move by whole pixels alone, or the area is short, it is run once as is.
void paintInRowBands(QPainter& painter, const QRectF& area, int rows, const std::function<void()>& paint);

} // namespace DesignKit
