#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace EditorFeature {

// Per device column of a kept picture: the rows it puts any ink on and its longest run of fully opaque rows,
// each [top, bottom), counted from the picture's top.
struct PiecesShape {
    struct Column {
        int inkTop = 0;
        int inkBottom = 0;
        int solidTop = 0;
        int solidBottom = 0;
    };
    std::vector<Column> columns;

    static PiecesShape of(const QImage& picture)
    {
        const QImage image = picture.format() == QImage::Format_ARGB32_Premultiplied
                                 ? picture
                                 : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        PiecesShape shape;
        shape.columns.resize(std::size_t(std::max(0, image.width())));
        for (int x = 0; x < image.width(); ++x) {
            Column& column = shape.columns[std::size_t(x)];
            int run = -1;
            for (int y = 0; y <= image.height(); ++y) {
                const int alpha = y < image.height() ? qAlpha(reinterpret_cast<const QRgb*>(image.constScanLine(y))[x]) : 0;
                if (alpha > 0) {
                    if (column.inkBottom == 0) column.inkTop = y;
                    column.inkBottom = y + 1;
                }
                if (alpha == 255) {
                    if (run < 0) run = y;
                } else if (run >= 0) {
                    if (y - run > column.solidBottom - column.solidTop) {
                        column.solidTop = run;
                        column.solidBottom = y;
                    }
                    run = -1;
                }
            }
        }
        return shape;
    }
};

// What the pictures drawn later cover with full opacity, in device pixels: one run of rows a column, from `left`
// for `width` columns. Whatever lies wholly under it need not be drawn: an opaque pixel drawn over another, in
// source-over, leaves nothing of it. What the row draws over its thousands of dense grips is mostly hidden so.
class PiecesCover {
public:
    PiecesCover(int left, int width) : left_(left), runs_(std::size_t(std::max(0, width)), Run{0, 0}) {}

    // Every pixel with ink of `shape` placed with its top left at `at` lies under the cover.
    bool hides(const PiecesShape& shape, QPoint at) const
    {
        for (std::size_t c = 0; c < shape.columns.size(); ++c) {
            const PiecesShape::Column& column = shape.columns[c];
            if (column.inkBottom <= column.inkTop) continue;
            const Run* run = runAt(at.x() + int(c));
            if (!run || run->top > at.y() + column.inkTop || run->bottom < at.y() + column.inkBottom) return false;
        }
        return true;
    }

    // Every pixel of `area` lies under the cover.
    bool hides(const QRect& area) const
    {
        if (area.isEmpty()) return true;
        for (int x = area.left(); x <= area.right(); ++x) {
            const Run* run = runAt(x);
            if (!run || run->top > area.top() || run->bottom < area.bottom() + 1) return false;
        }
        return true;
    }

    // The rows [top, bottom) that the cover holds in every column from `left` to `right`, empty when none.
    std::pair<int, int> rowsOver(int left, int right) const
    {
        int top = std::numeric_limits<int>::min();
        int bottom = std::numeric_limits<int>::max();
        for (int x = left; x <= right && top < bottom; ++x) {
            const Run* run = runAt(x);
            if (!run) return {0, 0};
            top = std::max(top, run->top);
            bottom = std::min(bottom, run->bottom);
        }
        return top < bottom ? std::pair(top, bottom) : std::pair(0, 0);
    }

    // The rows, from the picture's top, that the cover holds in every column where `shape` placed at `at` has
    // ink: what of it needs no drawing. Empty when none.
    std::pair<int, int> rowsUnder(const PiecesShape& shape, QPoint at) const
    {
        int top = std::numeric_limits<int>::min();
        int bottom = std::numeric_limits<int>::max();
        for (std::size_t c = 0; c < shape.columns.size() && top < bottom; ++c) {
            const PiecesShape::Column& column = shape.columns[c];
            if (column.inkBottom <= column.inkTop) continue;
            const Run* run = runAt(at.x() + int(c));
            if (!run) return {0, 0};
            top = std::max(top, run->top - at.y());
            bottom = std::min(bottom, run->bottom - at.y());
        }
        return top < bottom ? std::pair(top, bottom) : std::pair(0, 0);
    }

    // The columns [first, last), from the picture's left, that hold all of `shape` placed at `at` with ink not
    // under the cover: the columns outside need no drawing. Empty when none.
    std::pair<int, int> columnsShown(const PiecesShape& shape, QPoint at) const
    {
        int first = -1, last = -1;
        for (std::size_t c = 0; c < shape.columns.size(); ++c) {
            const PiecesShape::Column& column = shape.columns[c];
            if (column.inkBottom <= column.inkTop) continue;
            const Run* run = runAt(at.x() + int(c));
            if (run && run->top <= at.y() + column.inkTop && run->bottom >= at.y() + column.inkBottom) continue;
            if (first < 0) first = int(c);
            last = int(c) + 1;
        }
        return first < 0 ? std::pair(0, 0) : std::pair(first, last);
    }

    // A run that meets the column's joins it; otherwise the longer of the two stays.
    void add(const PiecesShape& shape, QPoint at)
    {
        for (std::size_t c = 0; c < shape.columns.size(); ++c)
            if (Run* run = runAt(at.x() + int(c))) join(*run, shape.columns[c], at.y());
    }

    // What `hides`, `rowsUnder` and `columnsShown` tell of `shape` at `at`, then `add`ed: one walk over its
    // columns for the thousands of pictures a row lays from the front back.
    struct Seen {
        bool hidden = true;
        std::pair<int, int> under{0, 0};
        std::pair<int, int> columns{0, 0};
    };
    Seen seeThenAdd(const PiecesShape& shape, QPoint at)
    {
        const int count = int(shape.columns.size());
        // The picture's columns [from, to) lie over the cover; ink in any other has no run over it.
        const int from = std::clamp(left_ - at.x(), 0, count);
        const int to = std::clamp(left_ + int(runs_.size()) - at.x(), from, count);
        const PiecesShape::Column* columns = shape.columns.data();
        int first = -1, last = -1;
        bool outside = false;
        const auto uncovered = [&](int c) {
            if (columns[c].inkBottom <= columns[c].inkTop) return;
            outside = true;
            if (first < 0) first = c;
            last = c + 1;
        };
        for (int c = 0; c < from; ++c) uncovered(c);
        int top = std::numeric_limits<int>::min(), bottom = std::numeric_limits<int>::max();
        const int y = at.y();
        Run* run = runs_.data() + (at.x() + from - left_);
        for (int c = from; c < to; ++c, ++run) {
            const PiecesShape::Column& column = columns[c];
            if (column.inkBottom > column.inkTop) {
                top = std::max(top, run->top - y);
                bottom = std::min(bottom, run->bottom - y);
                if (run->top > y + column.inkTop || run->bottom < y + column.inkBottom) {
                    if (first < 0) first = c;
                    last = c + 1;
                }
            }
            // Each column's own run only: what is told above was read before it joins.
            join(*run, column, y);
        }
        for (int c = to; c < count; ++c) uncovered(c);
        Seen seen;
        seen.hidden = first < 0;
        if (!outside && top < bottom) seen.under = {top, bottom};
        if (first >= 0) seen.columns = {first, last};
        return seen;
    }

    bool operator==(const PiecesCover&) const = default;

private:
    struct Run {
        int top;
        int bottom;
        bool operator==(const Run&) const = default;
    };

    static void join(Run& run, const PiecesShape::Column& column, int y)
    {
        if (column.solidBottom <= column.solidTop) return;
        const Run next{y + column.solidTop, y + column.solidBottom};
        if (run.bottom <= run.top) run = next;
        else if (next.top <= run.bottom && next.bottom >= run.top)
            run = Run{std::min(run.top, next.top), std::max(run.bottom, next.bottom)};
        else if (next.bottom - next.top > run.bottom - run.top) run = next;
    }

    const Run* runAt(int x) const
    {
        const int i = x - left_;
        return i >= 0 && i < int(runs_.size()) ? &runs_[std::size_t(i)] : nullptr;
    }
    Run* runAt(int x)
    {
        const int i = x - left_;
        return i >= 0 && i < int(runs_.size()) ? &runs_[std::size_t(i)] : nullptr;
    }

    int left_;
    std::vector<Run> runs_;
};

} // namespace EditorFeature
