#include "LibraryListLayout.h"

#include <DesignKit/AppTextStyle.h>

#include <QFontMetricsF>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace LibraryFeature {

using DesignKit::AppTextStyle;

namespace {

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

std::size_t LibraryListMetrics::KeyHash::operator()(const Key& key) const noexcept
{
    std::uint64_t low = 0;
    std::memcpy(&low, key.id.bytes.data() + 8, 8);
    return static_cast<std::size_t>(low) ^ (qHash(key.name) * 31) ^ (std::size_t(key.width) << 1) ^ key.marked;
}

LibraryListMetrics::LibraryListMetrics()
    : name_(DesignKit::textStyle(AppTextStyle::body, QFont::Normal))
    , nameMarked_(DesignKit::textStyle(AppTextStyle::body, QFont::DemiBold))
    , detail_(DesignKit::textStyle(AppTextStyle::detail))
    , small_(DesignKit::textStyle(AppTextStyle::small))
    , label_(DesignKit::textStyle(AppTextStyle::label, QFont::DemiBold))
    , tag_(DesignKit::textStyle(AppTextStyle::tag, QFont::Medium))
    , tagSemibold_(DesignKit::textStyle(AppTextStyle::tag, QFont::DemiBold))
{
    nameLine_ = std::ceil(std::max(QFontMetricsF(name_).lineSpacing(), QFontMetricsF(nameMarked_).lineSpacing()));
    metaLine_ = std::ceil(std::max(QFontMetricsF(detail_).lineSpacing(), QFontMetricsF(tag_).lineSpacing() + 2));
    header_ = std::ceil(std::max({QFontMetricsF(label_).lineSpacing(), QFontMetricsF(small_).lineSpacing(), 10.0}))
              + 2 * ListSize::headerInsetY;
}

double LibraryListMetrics::textWidth(double rowWidth, bool hasMark)
{
    using namespace ListSize;
    const double trailing = actionsSize + (hasMark ? markWidth + trailingSpacing : 0);
    return rowWidth - 2 * rowInsetX - pictureWidth - 2 * rowSpacing - trailing - 2;
}

int LibraryListMetrics::nameLines(const RecordingRowViewModel& row, double width, bool marked)
{
    Key key{row.id, row.name, static_cast<int>(std::floor(width)), marked};
    if (auto found = lines_.find(key); found != lines_.end()) return found->second;
    // Rows come and go with renames; a cache that only grows would keep every old name.
    if (lines_.size() > 50'000) lines_.clear();
    // Two lines at most, so a name takes one line exactly when it fits on one.
    const int lines = QFontMetricsF(name(marked)).horizontalAdvance(row.name) <= std::floor(width) ? 1 : 2;
    lines_.emplace(std::move(key), lines);
    return lines;
}

double LibraryListMetrics::rowHeight(const RecordingRowViewModel& row, double rowWidth, bool marked)
{
    using namespace ListSize;
    const int lines = nameLines(row, textWidth(rowWidth, row.mark.has_value()), marked);
    const double content = lines * nameLine_ + textSpacing + metaLine_;
    return std::max(rowMinHeight, content + 2 * rowInsetY);
}

double LibraryListMetrics::noteHeight(const QString& note, double width) const
{
    using namespace ListSize;
    const int lines = wrappedLines(note, detail_, width - 2 * noteInset, 1000);
    const double lineHeight = QFontMetricsF(detail_).lineSpacing();
    return std::ceil(lines * lineHeight + (lines - 1) * noteLineSpacing) + 2 * noteInset;
}

LibraryListLayout LibraryListLayout::make(const LibraryViewModel& list, double width, LibraryListMetrics& metrics,
                                          const std::optional<FoundationKit::Uuid>& marked)
{
    using namespace ListSize;
    using Kind = LibraryListItem::Kind;
    LibraryListLayout layout;
    const double x = sideInset;
    const double inner = std::max(0.0, width - 2 * sideInset);
    double y = topInset;
    bool first = true;
    auto nextChild = [&] {
        if (!first) y += stackSpacing;
        first = false;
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
        if (group.isCollapsed) continue;
        for (int e = 0; e < int(group.entries.size()); ++e) {
            const auto& entry = group.entries[e];
            y += sectionSpacing;
            const double mainHeight = metrics.rowHeight(entry.main(), inner, marked == entry.id());
            layout.items.push_back({Kind::row, QRectF(x, y, inner, mainHeight), -1, g, e, -1});
            y += mainHeight;
            if (!entry.isExpanded) continue;
            for (int u = 0; u < int(entry.under().size()); ++u) {
                const auto& row = entry.under()[u];
                const double rowWidth = inner - underIndent;
                const double height = metrics.rowHeight(row, rowWidth, marked == row.id);
                y += sectionSpacing;
                layout.items.push_back({Kind::row, QRectF(x + underIndent, y, rowWidth, height), -1, g, e, u});
                y += height;
            }
        }
    }
    layout.height = y + bottomInset;
    return layout;
}

std::size_t LibraryListLayout::firstBelow(double y) const
{
    const auto found = std::partition_point(items.begin(), items.end(),
                                            [&](const LibraryListItem& item) { return item.rect.bottom() <= y; });
    return static_cast<std::size_t>(found - items.begin());
}

int LibraryListLayout::itemAt(QPointF point) const
{
    for (std::size_t i = firstBelow(point.y()); i < items.size(); ++i) {
        const auto& rect = items[i].rect;
        if (rect.top() > point.y()) break;
        if (rect.contains(point)) return static_cast<int>(i);
    }
    return -1;
}

} // namespace LibraryFeature
