/*
 * Turns a list and a width into a flat run of rectangles, and measures and draws the texts,
 * symbols and pictures that go in them. `LibraryListLayout::make` walks the list from top to
 * bottom and asks the metrics for heights; the finished layout then answers which item lies at a
 * point. The metrics keep their results in a `Kept` object shared by metrics with equal fonts on
 * the same thread. A layout can be passed back in as `previous`, so that widths it already holds
 * need no lookup. Items are stored in order of rising y, which the searches rely on.
 */
#include "LibraryListLayout.h"

#include <DesignKit/AppTextStyle.h>
#include <DesignKit/Symbols.h>
#include <DesignKit/TextPainting.h>

#include <QPainter>

#include <QFontMetricsF>
#include <QHashFunctions>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace LibraryFeature {

using DesignKit::AppTextStyle;

namespace {

// Counts the lines the text wraps to, stopping at `most`. The result is at least 1, so
// `noteHeight` never counts a negative number of gaps between lines.
int wrappedLines(const QString& text, const QFont& font, double width, int most)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    while (lines < most) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(std::max(1.0, width));
        ++lines;
    }
    layout.endLayout();
    return std::max(1, lines);
}

} // namespace

// Every kept width and laid-out line depends on these fonts, so a difference in one of them means
// starting with an empty `Kept`.
bool LibraryListMetrics::Kept::hasFontsOf(const Kept& other) const
{
    return name == other.name && nameMarked == other.nameMarked && detail == other.detail && small == other.small
           && label == other.label && tag == other.tag && tagSemibold == other.tagSemibold;
}

LibraryListMetrics::LibraryListMetrics()
{
    auto made = std::make_shared<Kept>();
    made->name = DesignKit::textStyle(AppTextStyle::body, QFont::Normal);
    made->nameMarked = DesignKit::textStyle(AppTextStyle::body, QFont::DemiBold);
    made->detail = DesignKit::textStyle(AppTextStyle::detail);
    made->small = DesignKit::textStyle(AppTextStyle::small);
    made->label = DesignKit::textStyle(AppTextStyle::label, QFont::DemiBold);
    made->tag = DesignKit::textStyle(AppTextStyle::tag, QFont::Medium);
    made->tagSemibold = DesignKit::textStyle(AppTextStyle::tag, QFont::DemiBold);
    // The weak pointer lets later metrics find the shared data without keeping it alive: it goes
    // when the last metrics using it goes. Being per thread, it needs no lock.
    thread_local std::weak_ptr<Kept> latest;
    kept_ = latest.lock();
    if (!kept_ || !kept_->hasFontsOf(*made)) {
        kept_ = std::move(made);
        latest = kept_;
    }
    const Kept& k = *kept_;
    // The taller of the two weights is used, so marking a row does not change the height of its
    // name line.
    nameLine_ = std::ceil(std::max(QFontMetricsF(k.name).lineSpacing(), QFontMetricsF(k.nameMarked).lineSpacing()));
    metaLine_ = std::ceil(std::max(QFontMetricsF(k.detail).lineSpacing(), QFontMetricsF(k.tag).lineSpacing() + 2));
    header_ = std::ceil(std::max({QFontMetricsF(k.label).lineSpacing(), QFontMetricsF(k.small).lineSpacing(), 10.0}))
              + 2 * ListSize::headerInsetY;
}

double LibraryListMetrics::textWidth(double rowWidth, bool hasMark)
{
    using namespace ListSize;
    // A row 284 wide without a mark leaves 284 - 16 - 56 - 20 - 20 - 2 = 170 for text; a mark
    // takes another 16 + 4, leaving 150. The result is not clamped, so a very narrow row gives a
    // negative width.
    const double trailing = actionsSize + (hasMark ? markWidth + trailingSpacing : 0);
    return rowWidth - 2 * rowInsetX - pictureWidth - 2 * rowSpacing - trailing - 2;
}

const LibraryListMetrics::NameWidth* LibraryListMetrics::knownName(const RecordingRowViewModel& row, bool marked) const
{
    const auto found = kept_->nameWidths.find(row.id);
    // One width is kept per row id, and it counts only for the same name and weight. A renamed or
    // newly marked row is therefore unknown until it is measured again.
    if (found == kept_->nameWidths.end() || found->second.marked != marked || found->second.name != row.name) return nullptr;
    return &found->second;
}

double LibraryListMetrics::nameWidth(const RecordingRowViewModel& row, bool marked)
{
    if (const NameWidth* known = knownName(row, marked)) return known->width;
    // Layouts compare this count with the one they stored to tell whether names were measured
    // since, so it must rise with each real measurement and not with a lookup.
    ++kept_->measured;
    const double width = QFontMetricsF(name(marked)).horizontalAdvance(row.name);
    kept_->nameWidths.insert_or_assign(row.id, NameWidth{row.name, marked, width});
    return width;
}

std::optional<double> LibraryListMetrics::knownNameWidth(const RecordingRowViewModel& row, bool marked) const
{
    const NameWidth* known = knownName(row, marked);
    return known ? std::optional(known->width) : std::nullopt;
}

int LibraryListMetrics::nameLines(const RecordingRowViewModel& row, double width, bool marked)
{
    // Two lines at most, so a name takes one line exactly when it fits on one.
    return nameWidth(row, marked) <= std::floor(width) ? 1 : 2;
}

double LibraryListMetrics::heightFor(int nameLines) const
{
    using namespace ListSize;
    // With a name line of 18 and a meta line of 16, one line gives 18 + 3 + 16 + 12 = 49 and two
    // give 67. Smaller fonts stop at the minimum of 48.
    const double content = nameLines * nameLine_ + textSpacing + metaLine_;
    return std::max(rowMinHeight, content + 2 * rowInsetY);
}

double LibraryListMetrics::rowHeightFor(double nameWidth, double textWidth) const
{
    // This is the same test as in `nameLines`. The two must stay alike, or a layout made from
    // remembered widths would differ from `rowHeight`.
    return heightFor(nameWidth <= std::floor(textWidth) ? 1 : 2);
}

double LibraryListMetrics::rowHeight(const RecordingRowViewModel& row, double rowWidth, bool marked)
{
    return heightFor(nameLines(row, textWidth(rowWidth, row.mark.has_value()), marked));
}

double LibraryListMetrics::noteHeight(const QString& note, double width) const
{
    using namespace ListSize;
    const int lines = wrappedLines(note, kept_->detail, width - 2 * noteInset, 1000);
    const double lineHeight = QFontMetricsF(kept_->detail).lineSpacing();
    // Spacing goes between lines only: three lines of 16 give 48 + 4, plus 16 for the insets, so
    // 68.
    return std::ceil(lines * lineHeight + (lines - 1) * noteLineSpacing) + 2 * noteInset;
}

void LibraryListMetrics::paintSymbol(QPainter& painter, const QRectF& rect, const QString& name, double size,
                                     const QColor& color)
{
    // The pixel ratio is part of the key, so a symbol shown on screens of different scale is kept
    // once for each.
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QString key = name + QLatin1Char('/') + QString::number(size) + QLatin1Char('/')
                        + QString::number(color.rgba(), 16) + QLatin1Char('/') + QString::number(ratio);
    auto found = kept_->symbols.find(key);
    if (found == kept_->symbols.end()) found = kept_->symbols.emplace(key, DesignKit::Symbols::image(name, size, color, ratio)).first;
    // A null image is kept as well, so a symbol that yields none is asked for once and then
    // skipped.
    if (found->second.isNull()) return;
    painter.drawImage(QRectF(rect.center().x() - size / 2, rect.center().y() - size / 2, size, size), found->second);
}

std::size_t LibraryListMetrics::LineKeyHash::operator()(const LineKey& key) const noexcept
{
    std::size_t hash = qHash(key.text);
    // The font enters by address, as it does in the key's equality. Shifting the running hash
    // between parts makes their order count.
    for (std::size_t part : {std::size_t(quintptr(key.font)), std::size_t(std::uint32_t(key.width)), std::size_t(key.mode)})
        hash ^= part + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2);
    return hash;
}

LibraryListMetrics::LineKey LibraryListMetrics::lineKey(const QString& text, const QFont& font, double width, int mode)
{
    // The font's address stands for the font, so callers must pass the reference the metrics hand
    // out. A local copy would miss the kept lines, and its address could later belong to another
    // font. Rounding down lets widths within the same point share an entry, and -1 stays -1.
    return {text, &font, int(std::floor(width)), mode};
}

const QStaticText& LibraryListMetrics::staticLine(const QString& text, const QFont& font, double width,
                                                  Qt::TextElideMode elide)
{
    const LineKey key = lineKey(text, font, width, int(elide));
    auto found = kept_->lineTexts.find(key);
    if (found == kept_->lineTexts.end()) {
        // The whole store is emptied once it grows past the limit, which ends any reference
        // returned earlier. Callers must use a line before asking for the next one.
        if (kept_->lineTexts.size() > 8000) kept_->lineTexts.clear();
        QStaticText line(width < 0 ? text : QFontMetricsF(font).elidedText(text, elide, width));
        // Without this, Qt would guess the format, and a name that looks like markup would be
        // rendered as rich text.
        line.setTextFormat(Qt::PlainText);
        line.setPerformanceHint(QStaticText::AggressiveCaching);
        // Lays the line out now, so its size is known to callers that measure and drawing need not
        // do it.
        line.prepare(QTransform(), font);
        found = kept_->lineTexts.emplace(key, std::move(line)).first;
    }
    return found->second;
}

void LibraryListMetrics::drawLine(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font,
                                  const QColor& color, Qt::TextElideMode elide, Qt::Alignment align)
{
    if (text.isEmpty() || rect.width() <= 0) return;
    // Most lines fit: the whole line, laid out once, serves for drawing and for measuring.
    const QStaticText* line = &staticLine(text, font, -1, Qt::ElideNone);
    // The half point of slack keeps rounding from cutting a line that fits: 100.4 in a rectangle
    // of 100 is drawn whole.
    if (elide != Qt::ElideNone && line->size().width() > rect.width() + 0.5)
        line = &staticLine(text, font, rect.width(), elide);
    const QSizeF size = line->size();
    const double x = align & Qt::AlignRight ? rect.right() - size.width()
                     : align & Qt::AlignHCenter ? rect.center().x() - size.width() / 2
                                                : rect.left();
    // This must be the font the line was prepared with, or Qt lays the text out again when
    // drawing.
    painter.setFont(font);
    painter.setPen(color);
    painter.drawStaticText(QPointF(x, rect.center().y() - size.height() / 2), *line);
}

double LibraryListMetrics::lineWidth(const QString& text, const QFont& font)
{
    return text.isEmpty() ? 0 : staticLine(text, font, -1, Qt::ElideNone).size().width();
}

const std::pair<QString, QString>& LibraryListMetrics::twoLines(const QString& text, const QFont& font, double width)
{
    const LineKey key = lineKey(text, font, width, 0);
    auto found = kept_->splits.find(key);
    if (found != kept_->splits.end()) return found->second;
    if (kept_->splits.size() > 6000) kept_->splits.clear();
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine first = layout.createLine();
    first.setLineWidth(std::max(1.0, width));
    layout.endLayout();
    // The first line's length includes the space it wrapped at, hence the trimming. "Weekly team
    // meeting" broken after "team " ends at 12 and gives "Weekly team" and "meeting". The second
    // part is all the remaining text, which may still be wider than a line.
    const int end = first.textStart() + first.textLength();
    return kept_->splits.emplace(key, std::pair(text.left(end).trimmed(), text.mid(end))).first->second;
}

const QImage& LibraryListMetrics::scaledPicture(const std::shared_ptr<const QImage>& image, QSizeF size, double ratio)
{
    auto& scaled = kept_->pictures[image.get()];
    // The key is a bare address, which a new image may reuse after the old one is freed; comparing
    // the weak source catches that. An image has one entry, so asking for another size or ratio
    // replaces the scaled copy.
    if (scaled.source.lock() != image || scaled.size != size || scaled.ratio != ratio) {
        // Pictures of rows long gone are let go now and then.
        if (kept_->pictures.size() > 4000) {
            // The entry just made for a new image has an empty source, so this sweep removes it
            // too and `scaled` may dangle. That is why the slot is looked up again before it is
            // filled.
            std::erase_if(kept_->pictures, [](const auto& pair) { return pair.second.source.expired(); });
        }
        const QSize pixels = (size * ratio).toSize();
        const QImage& source = *image;
        // The larger ratio fills the box and the overhang is cropped. For a 1920 x 1080 image in a
        // box of 56 x 36 at ratio 2, the target is 112 x 72, the scale 72 / 1080, the part shown
        // 1680 x 1080, and the crop starts at x = 120.
        const double scale = std::max(double(pixels.width()) / source.width(), double(pixels.height()) / source.height());
        const QSize shown(int(std::lround(pixels.width() / scale)), int(std::lround(pixels.height() / scale)));
        const QRect crop((source.width() - shown.width()) / 2, (source.height() - shown.height()) / 2, shown.width(),
                         shown.height());
        QImage made = source.copy(crop).scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Marks the pixels as device pixels, so the picture draws at its size in points.
        made.setDevicePixelRatio(ratio);
        auto& slot = kept_->pictures[image.get()];
        slot = {image, size, ratio, std::move(made)};
        return slot.image;
    }
    return scaled.image;
}

LibraryListLayout LibraryListLayout::make(const LibraryViewModel& list, double width, LibraryListMetrics& metrics,
                                          const std::optional<FoundationKit::Uuid>& marked, double measuredUntil,
                                          const LibraryListLayout* previous, const LibraryViewModel* previousList,
                                          bool knownBelow)
{
    using namespace ListSize;
    using Kind = LibraryListItem::Kind;
    LibraryListLayout layout;
    layout.items.reserve(list.incoming->size() + list.groups->size() + 2 * list.entries->size() + 1);
    const double x = sideInset;
    const double inner = std::max(0.0, width - 2 * sideInset);
    double y = topInset;
    bool first = true;
    // Adds the stack spacing between children but not above the first, whichever kind of item that
    // is.
    auto nextChild = [&] {
        if (!first) y += stackSpacing;
        first = false;
    };
    // Names the previous layout did not know are looked up only when some name was measured since (and names
    // at all only when some were ever measured): a lookup reads the row, and a long list's rows lie all over
    // memory.
    const bool mayKnowMore = knownBelow && (previous && !previousList ? previous->measuredAt != metrics.measuredCount()
                                                                      : metrics.measuredCount() > 0);
    // Whether the previous layout's item shows the very row placed: always for the same list; for another
    // list, when both lists hold the same entry object there (and so the same rows).
    const auto showsSame = [&](const LibraryListItem& before, const EntryViewModel& entry, int u) {
        if (!previousList) return true;
        // The item at the same position may be a header or belong to another group, so its kind
        // and indexes are checked before they are used on the old list.
        if (before.kind != Kind::row || before.under != u || before.group < 0 ||
            before.group >= int(previousList->groups->size()))
            return false;
        const auto& entries = (*previousList->groups)[before.group].entries;
        return before.entry >= 0 && before.entry < int(entries.size()) &&
               entries[before.entry].content.isSameObject(entry.content);
    };
    // Takes the name's width from the first source that has it: the previous layout, a measurement
    // if the row starts above `measuredUntil`, or an earlier measurement the metrics remember. `u`
    // is -1 for an entry's main row.
    auto placeRow = [&](const EntryViewModel& entry, const RecordingRowViewModel& row, double rowX, double rowWidth,
                        int g, int e, int u) {
        LibraryListItem item{Kind::row, {}, -1, g, e, u};
        const std::size_t index = layout.items.size();
        // Rows are matched by position in the flat run. After an item is inserted, the rows below
        // it no longer line up and fall back to the metrics.
        const LibraryListItem* before = previous && index < previous->items.size() ? &previous->items[index] : nullptr;
        const bool same = before && showsSame(*before, entry, u);
        // A row shown before with the same row marked keeps its weight without being read: reading each row's
        // identity is a cache miss per row of a long list.
        item.nameMarked = same && previous->marked == marked ? before->nameMarked : marked == row.id;
        // A width measured in the other weight is no use, so a row that was just marked or
        // unmarked does not take it over.
        if (same && before->nameWidth >= 0 && before->nameMarked == item.nameMarked) {
            item.nameWidth = before->nameWidth;
            item.hasMark = before->hasMark;
        } else if (y < measuredUntil) {
            item.nameWidth = metrics.nameWidth(row, item.nameMarked);
            item.hasMark = row.mark.has_value();
        } else if (mayKnowMore || (before && before->nameMarked != item.nameMarked)) {
            // Asks without measuring, so rows out of sight cost at most a lookup here.
            if (const auto known = metrics.knownNameWidth(row, item.nameMarked)) {
                item.nameWidth = *known;
                item.hasMark = row.mark.has_value();
            }
        }
        double height = metrics.leastRowHeight();
        if (item.nameWidth >= 0) {
            height = metrics.rowHeightFor(item.nameWidth, LibraryListMetrics::textWidth(rowWidth, item.hasMark));
        } else {
            // y only grows, so the minimum keeps the top of the first estimated row. An estimate
            // is the least height, so measuring later can push the rows below down but not up.
            layout.estimatedFrom = std::min(layout.estimatedFrom, y);
        }
        item.rect = QRectF(rowX, y, rowWidth, height);
        layout.items.push_back(item);
        y += height;
    };

    for (int i = 0; i < int(list.incoming->size()); ++i) {
        nextChild();
        layout.items.push_back({Kind::incoming, QRectF(x, y, inner, incomingHeight), i});
        y += incomingHeight;
    }
    if (list.note) {
        nextChild();
        const double height = metrics.noteHeight(*list.note, inner);
        layout.items.push_back({Kind::note, QRectF(x, y, inner, height)});
        y += height;
    }
    for (int g = 0; g < int(list.groups->size()); ++g) {
        const auto& group = (*list.groups)[g];
        nextChild();
        layout.items.push_back({Kind::header, QRectF(x, y, inner, metrics.headerHeight()), -1, g});
        y += metrics.headerHeight();
        // A collapsed group keeps its header and places no rows.
        if (group.isCollapsed) continue;
        for (int e = 0; e < int(group.entries.size()); ++e) {
            const auto& entry = group.entries[e];
            y += sectionSpacing;
            placeRow(entry, entry.main(), x, inner, g, e, -1);
            if (!entry.isExpanded) continue;
            for (int u = 0; u < int(entry.under().size()); ++u) {
                y += sectionSpacing;
                placeRow(entry, entry.under()[u], x + underIndent, inner - underIndent, g, e, u);
            }
        }
    }
    // An empty list without a note still gets its two insets, 8 + 14 = 22.
    layout.height = y + bottomInset;
    // Read after the rows are placed, so names measured in this pass are not taken for news by the
    // next layout.
    layout.measuredAt = metrics.measuredCount();
    layout.marked = marked;
    return layout;
}

std::size_t LibraryListLayout::firstBelow(double y) const
{
    // The binary search needs bottoms in rising order, which holds because items are placed
    // downwards without overlapping. An item that ends exactly at y counts as above it.
    const auto found = std::partition_point(items.begin(), items.end(),
                                            [&](const LibraryListItem& item) { return item.rect.bottom() <= y; });
    return static_cast<std::size_t>(found - items.begin());
}

int LibraryListLayout::itemAt(QPointF point) const
{
    for (std::size_t i = firstBelow(point.y()); i < items.size(); ++i) {
        const auto& rect = items[i].rect;
        // Stops a point in a gap from running on through the list. With rows at 34 to 82 and 84 to
        // 132, y = 83 starts at the second row, whose top is already past it, and gives -1.
        if (rect.top() > point.y()) break;
        if (rect.contains(point)) return static_cast<int>(i);
    }
    return -1;
}

} // namespace LibraryFeature
