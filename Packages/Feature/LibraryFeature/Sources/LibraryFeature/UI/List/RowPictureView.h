#pragma once

#include <LibraryFeature/UI/List/LibraryViewModel.h>

#include <QFont>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

namespace LibraryFeature {

class LibraryListMetrics;

// The 56 × 36 picture at the start of every row: the thumbnail, cropped to fill, or a plain raised fill; the
// duration badge in its bottom-trailing corner; a progress bar along its bottom edge for an incoming file.
// Everything is clipped to the rounded corners, then a line is drawn around it.
struct RowPictureView {
    const PictureViewModel* picture = nullptr;
    const QString* durationText = nullptr;
    std::optional<double> progress; // the incoming row's bar; none draws no bar at all

    void paint(QPainter& painter, QPointF topLeft, LibraryListMetrics& metrics) const;
};

} // namespace LibraryFeature
