#pragma once

#include <LibraryFeature/UI/List/LibraryListLayout.h>
#include <LibraryFeature/UI/List/LibraryViewModel.h>

#include <QRectF>
#include <QString>

class QPainter;

namespace LibraryFeature {

// Names are shown as typed. A tooltip is read as rich text when it looks like markup, so one that carries a
// name is escaped and marked as rich text; a menu item reads "&" as a shortcut mark, so it is doubled.
QString plainToolTip(const QString& text);
QString menuItemText(const QString& text);

// How a row looks besides its values.
struct RowLook {
    bool marked = false;
    bool hovered = false;
    bool carried = false;
    bool renaming = false;
};

// Where the parts of a recording row lie, for drawing and for hit-testing.
struct RecordingRowParts {
    QRectF row;
    QPointF picture;
    QRectF name;  // the name's lines; the rename field lies over its first line
    QRectF meta;
    QRectF badge;        // empty without a cameras badge
    bool badgeIsButton = false;
    QRectF projectLabel; // empty without a project name
    QRectF mark;         // empty without a copy mark
    QRectF actions;      // the 20-point slot, there whether or not it shows
};

// One recording's row, painted into the list. `entry` is present for an entry's main row only: it gives the
// cameras badge; rows under an entry have none.
struct RecordingRowView {
    const RecordingRowViewModel& row;
    const EntryViewModel* entry = nullptr;

    RecordingRowParts parts(const QRectF& rect, LibraryListMetrics& metrics, bool marked) const;
    void paint(QPainter& painter, const QRectF& rect, const RowLook& look, LibraryListMetrics& metrics) const;
};

// A group's header: chevron, the project symbol in project grouping, title, and count at the trailing end.
struct GroupHeaderView {
    const RecordingGroupViewModel& group;
    bool isProjectGrouped = false;
    bool isDropTargeted = false;

    void paint(QPainter& painter, const QRectF& rect, LibraryListMetrics& metrics) const;
};

// A file being brought in: its empty picture with the progress bar, name, standing, and the give-up button.
struct IncomingRowView {
    const IncomingRowViewModel& row;

    static QRectF giveUpRect(const QRectF& rect);
    void paint(QPainter& painter, const QRectF& rect, LibraryListMetrics& metrics) const;
};

// The line in place of recordings when none is listed.
void paintNote(QPainter& painter, const QRectF& rect, const QString& note, const LibraryListMetrics& metrics);

} // namespace LibraryFeature
