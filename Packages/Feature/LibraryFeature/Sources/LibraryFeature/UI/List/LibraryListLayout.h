#pragma once

#include <LibraryFeature/UI/List/IdHash.h>
#include <LibraryFeature/UI/List/LibraryViewModel.h>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QStaticText>
#include <QString>

#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class QPainter;

namespace LibraryFeature {

// The list's sizes, in points (logical pixels).
namespace ListSize {
inline constexpr double sideInset = 8;     // the stack's leading and trailing inset
inline constexpr double topInset = 8;
inline constexpr double bottomInset = 14;
inline constexpr double stackSpacing = 6;  // between incoming rows, the note and group sections
inline constexpr double sectionSpacing = 2; // between a header and its entries, and between rows of an entry
inline constexpr double underIndent = 14;
inline constexpr double rowMinHeight = 48;
inline constexpr double rowInsetX = 8;
inline constexpr double rowInsetY = 6;
inline constexpr double pictureWidth = 56;
inline constexpr double pictureHeight = 36;
inline constexpr double rowSpacing = 10;   // between picture, text column and trailing group
inline constexpr double textSpacing = 3;   // between the name and the line under it
inline constexpr double metaSpacing = 4;
inline constexpr double trailingSpacing = 4;
inline constexpr double markWidth = 16;
inline constexpr double actionsSize = 20;
inline constexpr double incomingHeight = 48;
inline constexpr double giveUpSize = 22;
inline constexpr double headerInsetX = 6;
inline constexpr double headerInsetY = 4;
inline constexpr double noteInset = 8;
inline constexpr double noteLineSpacing = 2;
} // namespace ListSize

// Fonts and measures of the list's texts, and the width of each row's name, remembered by row, name and weight
// so a new list of the same rows, or the same list at another width, measures nothing again. What is remembered
// is shared with the other metrics of the thread that have the same fonts. GUI thread only.
class LibraryListMetrics {
public:
    LibraryListMetrics();

    const QFont& name(bool marked) const { return marked ? kept_->nameMarked : kept_->name; }
    const QFont& detail() const { return kept_->detail; }
    const QFont& small() const { return kept_->small; }
    const QFont& label() const { return kept_->label; }
    const QFont& tag() const { return kept_->tag; }
    const QFont& tagSemibold() const { return kept_->tagSemibold; }

    double nameLineHeight() const { return nameLine_; }
    double metaHeight() const { return metaLine_; }
    double headerHeight() const { return header_; }

    // 1 or 2: a longer name is cut at the end of its second line.
    int nameLines(const RecordingRowViewModel& row, double width, bool marked);
    double rowHeight(const RecordingRowViewModel& row, double rowWidth, bool marked);
    // The width of the row's name on one line, measured once per name and weight.
    double nameWidth(const RecordingRowViewModel& row, bool marked);
    // The same when it was measured already, else none.
    std::optional<double> knownNameWidth(const RecordingRowViewModel& row, bool marked) const;
    // How many names were measured so far: while it stays, no unknown name became known.
    std::size_t measuredCount() const { return kept_->measured; }
    // The height of a row whose name, `nameWidth` wide, is set in a text column of `textWidth`.
    double rowHeightFor(double nameWidth, double textWidth) const;
    // The height of a row whose name takes one line: the least a row takes.
    double leastRowHeight() const { return heightFor(1); }
    double noteHeight(const QString& note, double width) const;

    // The width left for the name and the line under it in a row of `rowWidth`.
    static double textWidth(double rowWidth, bool hasMark);

    // A design-kit symbol drawn centred in a rectangle. Each symbol is drawn from its file once per size and
    // colour and kept, so scrolling draws no symbol anew.
    void paintSymbol(QPainter& painter, const QRectF& rect, const QString& name, double size, const QColor& color);
    // One line of text in one of these fonts, cut to the rectangle's width, vertically centred. Laid-out lines
    // are kept, so rows scrolled back into view shape nothing again.
    void drawLine(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font, const QColor& color,
                  Qt::TextElideMode elide = Qt::ElideRight, Qt::Alignment align = Qt::AlignLeft);
    // The width of one line of text in one of these fonts, letter spacing included; kept like the lines.
    double lineWidth(const QString& text, const QFont& font);
    // A name in two lines: the first as the text wraps at the width, the rest cut at the end of the second.
    const std::pair<QString, QString>& twoLines(const QString& text, const QFont& font, double width);

    // A thumbnail scaled to fill a box of `size` and cropped evenly, kept while its image lives.
    const QImage& scaledPicture(const std::shared_ptr<const QImage>& image, QSizeF size, double ratio);

private:
    double heightFor(int nameLines) const;
    // One line laid out once: whole when `width` is negative, else cut to it.
    const QStaticText& staticLine(const QString& text, const QFont& font, double width, Qt::TextElideMode elide);

    // What a laid-out line is kept by: its text, its font (one of the kept ones, by address), its width in whole
    // points (negative: whole) and its eliding. Looking one up builds no string.
    struct LineKey {
        QString text;
        const QFont* font = nullptr;
        int width = 0;
        int mode = 0;
        bool operator==(const LineKey&) const = default;
    };
    struct LineKeyHash {
        std::size_t operator()(const LineKey& key) const noexcept;
    };
    static LineKey lineKey(const QString& text, const QFont& font, double width, int mode);

    // The width of each row's name on one line, kept by its identity while its name and weight stay.
    struct NameWidth {
        QString name;
        bool marked = false;
        double width = 0;
    };
    struct Scaled {
        std::weak_ptr<const QImage> source;
        QSizeF size;
        double ratio = 1;
        QImage image;
    };
    // The fonts and everything measured, laid out, drawn or scaled in them. Shared by the metrics of one thread
    // while their fonts are the same, so a second panel shapes, measures and scales nothing the first one did.
    struct Kept {
        QFont name;
        QFont nameMarked;
        QFont detail;
        QFont small;
        QFont label;
        QFont tag;
        QFont tagSemibold;
        std::unordered_map<FoundationKit::Uuid, NameWidth, IdHash> nameWidths;
        std::size_t measured = 0;
        std::unordered_map<QString, QImage> symbols;
        std::unordered_map<LineKey, QStaticText, LineKeyHash> lineTexts;
        std::unordered_map<LineKey, std::pair<QString, QString>, LineKeyHash> splits;
        std::unordered_map<const QImage*, Scaled> pictures;

        bool hasFontsOf(const Kept& other) const;
    };

    const NameWidth* knownName(const RecordingRowViewModel& row, bool marked) const;

    std::shared_ptr<Kept> kept_;
    double nameLine_ = 0;
    double metaLine_ = 0;
    double header_ = 0;
};

// One drawn thing of the list, top to bottom.
struct LibraryListItem {
    enum class Kind { incoming, note, header, row };
    Kind kind = Kind::row;
    QRectF rect; // in list coordinates: x from the list's left edge, y from its top
    int incoming = -1; // index in list.incoming
    int group = -1;    // index in list.groups
    int entry = -1;    // index in the group's entries
    int under = -1;    // index in the entry's under rows; -1 for its main row
    // Rows: the name's width on one line (negative while unmeasured), whether it is set in the marked weight,
    // and whether the row has a copy mark. Kept so the same list is laid out again without reading its rows.
    double nameWidth = -1;
    bool nameMarked = false;
    bool hasMark = false;
};

// The flat layout of a list at a width: incoming rows, the note, and each group's header, entries and open
// under rows, with the list's spacings and insets.
//
// Measuring names is what costs: rows whose top lies at `measuredUntil` or below and whose names were never
// measured are given the least height of a row instead, so a long list lays out at the cost of the rows in
// sight. Everything above `measuredUntil` is exact, and the whole is exact once those names are measured.
// `previous`, a layout of the very same list (at any width, with any row marked), gives what it knew of the
// names, so laying out the same list again reads none of its rows. With `previousList`, `previous` is a layout
// of that other list: what it knew counts for the rows whose entry is the very same object in both lists (a
// list mapped anew after a rename shares all its entries but one with the last). Rows below `measuredUntil`
// take widths known from before only with `knownBelow`: a view yet to show its first list needs only what
// comes in sight.
struct LibraryListLayout {
    std::vector<LibraryListItem> items;
    double height = 0;
    // The top of the first row given the least height unmeasured; infinity when every row is exact.
    double estimatedFrom = std::numeric_limits<double>::infinity();
    // The metrics' count of measured names when this layout was made.
    std::size_t measuredAt = 0;
    // The row set in the marked weight when this layout was made.
    std::optional<FoundationKit::Uuid> marked;

    static LibraryListLayout make(const LibraryViewModel& list, double width, LibraryListMetrics& metrics,
                                  const std::optional<FoundationKit::Uuid>& marked,
                                  double measuredUntil = std::numeric_limits<double>::infinity(),
                                  const LibraryListLayout* previous = nullptr,
                                  const LibraryViewModel* previousList = nullptr, bool knownBelow = true);
    bool isExact() const { return estimatedFrom == std::numeric_limits<double>::infinity(); }
    // The first item whose bottom is below `y` (items.size() when none).
    std::size_t firstBelow(double y) const;
    // The item under a point, or -1.
    int itemAt(QPointF point) const;
};

} // namespace LibraryFeature
