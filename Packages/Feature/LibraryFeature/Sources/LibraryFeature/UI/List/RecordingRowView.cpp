/*
 * Lays out and paints the pieces of the recordings list: recording rows, group headers, rows of
 * incoming files and the note. For a recording row, parts turns the row's rectangle into one
 * rectangle per element and paint draws from those, so a change of position belongs in parts. The
 * other views work out their places while painting. Text widths, fonts and symbols come from the
 * shared LibraryListMetrics, and measuring and drawing must use the same font for the widths to
 * hold. Each painter saves the QPainter's state and restores it before returning.
 */
#include "RecordingRowView.h"

#include <LibraryFeature/UI/List/CopyMarkView.h>
#include <LibraryFeature/UI/List/RowPictureView.h>

#include <DesignKit/AppColor.h>
#include <DesignKit/KeptShapes.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/Painting.h>
#include <DesignKit/Symbols.h>
#include <DesignKit/TextPainting.h>

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace LibraryFeature {

using namespace DesignKit;

// Qt guesses whether a tooltip is rich text. Declaring it rich and escaping the content makes a
// name with angle brackets or ampersands show as typed, and lets long text wrap. Empty text stays
// empty, since Qt shows no tooltip for it but would for an empty wrapper.
QString plainToolTip(const QString& text)
{
    if (text.isEmpty()) return {};
    return QStringLiteral("<qt>") + text.toHtmlEscaped() + QStringLiteral("</qt>");
}

// Qt menus take a single ampersand as the mark of a shortcut letter: "Q&A" has to be passed as
// "Q&&A" to read "Q&A".
QString menuItemText(const QString& text)
{
    QString doubled = text;
    return doubled.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

namespace {

constexpr double badgePadX = 4;
constexpr double badgePadY = 1;

// A button adds a gap of 2, a chevron of 7 and padding of 4 on both sides: text 30 wide gives a
// badge 47 wide. The painting code places text and chevron by the same numbers, so they change
// together.
QSizeF badgeSize(const QString& text, const QFont& tag, bool button, LibraryListMetrics& metrics)
{
    const double textW = metrics.lineWidth(text, tag);
    const double h = std::ceil(QFontMetricsF(tag).height());
    if (!button) return {textW, h};
    return {textW + 2 + 7 + 2 * badgePadX, h + 2 * badgePadY};
}

// The name in at most two lines: the first as the text wraps, the rest cut at the end of the second.
void drawName(QPainter& painter, const QRectF& rect, const QString& name, const QFont& font, const QColor& color,
              int lines, double lineHeight, LibraryListMetrics& metrics)
{
    const QRectF first(rect.left(), rect.top(), rect.width(), lineHeight);
    if (lines <= 1) return metrics.drawLine(painter, first, name, font, color);
    const auto& [top, rest] = metrics.twoLines(name, font, rect.width());
    metrics.drawLine(painter, first, top, font, color);
    metrics.drawLine(painter, first.translated(0, lineHeight), rest, font, color);
}

} // namespace

// `marked` must be the value the row is painted with: the marked name has its own font and may
// wrap into a different number of lines.
RecordingRowParts RecordingRowView::parts(const QRectF& rect, LibraryListMetrics& metrics, bool marked) const
{
    using namespace ListSize;
    RecordingRowParts parts;
    parts.row = rect;
    const double inner = rect.height() - 2 * rowInsetY;
    parts.picture = QPointF(rect.left() + rowInsetX, rect.top() + rowInsetY + (inner - pictureHeight) / 2);

    const double right = rect.right() - rowInsetX;
    // Reserved whether or not the pointer is over the row, so that nothing shifts when the symbol
    // appears.
    parts.actions = QRectF(right - actionsSize, rect.center().y() - actionsSize / 2, actionsSize, actionsSize);
    if (row.mark)
        parts.mark = QRectF(parts.actions.left() - trailingSpacing - markWidth, rect.top(), markWidth, rect.height());

    const double textLeft = parts.picture.x() + pictureWidth + rowSpacing;
    // The width comes from the metrics, not from the rectangles above. A change to the space taken
    // by the actions or the mark has to be made there too, or text would run under them.
    const double textW = LibraryListMetrics::textWidth(rect.width(), row.mark.has_value());
    const int lines = metrics.nameLines(row, textW, marked);
    const double textH = lines * metrics.nameLineHeight() + textSpacing + metrics.metaHeight();
    // Name and meta line are centred as one block, so a name of one line sits lower than the first
    // line of a longer one.
    const double textTop = rect.top() + rowInsetY + (inner - textH) / 2;
    parts.name = QRectF(textLeft, textTop, textW, lines * metrics.nameLineHeight());
    parts.meta = QRectF(textLeft, parts.name.bottom() + textSpacing, textW, metrics.metaHeight());

    // The line under the name: subtitle, badge, project label. The badge keeps its size; the subtitle comes
    // first, and the label takes what is left, though never less than its symbol and a few letters.
    const double metaRight = textLeft + textW;
    double subtitleW = metrics.lineWidth(row.subtitle, metrics.detail());
    QSizeF badge;
    // Without an entry or a camera text the badge keeps the default QSizeF, which counts as empty
    // but has a width of -1; hence the isEmpty checks before its width is used.
    if (entry && entry->camerasShort()) {
        parts.badgeIsButton = !entry->under().empty();
        badge = badgeSize(*entry->camerasShort(), metrics.tag(), parts.badgeIsButton, metrics);
    }
    // A symbol of 9, a gap of 2 and the name; zero means there is no label.
    double labelW = row.visibleProjectName ? 9 + 2 + metrics.lineWidth(*row.visibleProjectName, metrics.small()) : 0;
    const double fixed = (badge.isEmpty() ? 0 : metaSpacing + badge.width()) + (labelW > 0 ? metaSpacing : 0);
    const double shared = std::max(0.0, textW - fixed);
    // With 150 to share, a subtitle of 120 and a label of 60 do not fit: the label is promised 48,
    // the subtitle is cut to 102, and the label gets the remaining 48. A subtitle of 90 with a
    // label of 100 stays whole and leaves the label 60. Without a label the subtitle may take
    // everything.
    if (subtitleW + labelW > shared) {
        const double leastLabel = std::min(labelW, 48.0);
        subtitleW = std::min(subtitleW, std::max(0.0, shared - leastLabel));
        labelW = std::max(0.0, shared - subtitleW);
    }
    double x = textLeft + subtitleW;
    if (!badge.isEmpty()) {
        x += metaSpacing;
        // In a very narrow row the badge is cut at the end of the text column, down to zero width,
        // and an empty rectangle is not painted.
        parts.badge = QRectF(x, parts.meta.center().y() - badge.height() / 2,
                             std::min(badge.width(), std::max(0.0, metaRight - x)), badge.height());
        x = parts.badge.right();
    }
    if (labelW > 0) {
        x += metaSpacing;
        parts.projectLabel = QRectF(x, parts.meta.top(), std::max(0.0, std::min(labelW, metaRight - x)), parts.meta.height());
    }
    return parts;
}

void RecordingRowView::paint(QPainter& painter, const QRectF& rect, const RowLook& look,
                             LibraryListMetrics& metrics) const
{
    const RecordingRowParts p = parts(rect, metrics, look.marked);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Set before anything is drawn, so the whole row fades, picture and background included.
    if (look.carried) painter.setOpacity(0.45);

    // Marked wins over hovered; the two fills do not add up.
    const double fill = look.marked ? 0.11 : look.hovered ? 0.05 : 0;
    if (fill > 0) fillRoundedKept(painter, rect, 7, AppColor::withOpacity(AppColor::ink(), fill));

    RowPictureView{row.picture ? &*row.picture : nullptr, &row.durationText, std::nullopt}.paint(painter, p.picture, metrics);

    // The name's place stays empty during renaming, while the rest of the row keeps its position.
    if (!look.renaming) {
        // The number of lines is read back from the height parts gave the name: 36 at a line
        // height of 18 is 2. Rounding matters, as truncating a quotient of 1.9999 would lose the
        // second line.
        drawName(painter, p.name, row.name, metrics.name(look.marked),
                 look.marked ? AppColor::ink() : AppColor::withOpacity(AppColor::ink(), 0.88),
                 int(std::lround(p.name.height() / metrics.nameLineHeight())), metrics.nameLineHeight(), metrics);
    }

    // The line under the name.
    const double subtitleRight = p.badge.isEmpty() ? (p.projectLabel.isEmpty() ? p.meta.right() : p.projectLabel.left() - ListSize::metaSpacing)
                                                   : p.badge.left() - ListSize::metaSpacing;
    // The subtitle ends one spacing before the badge, or before the label when there is no badge,
    // and otherwise has the whole line.
    const double subtitleW = std::max(0.0, subtitleRight - p.meta.left());
    metrics.drawLine(painter, QRectF(p.meta.left(), p.meta.top(), subtitleW, p.meta.height()), row.subtitle,
                     metrics.detail(), AppColor::note());
    if (!p.badge.isEmpty()) {
        // Both the entry and its text exist here, because parts makes a badge from nothing else.
        const QString& text = *entry->camerasShort();
        if (p.badgeIsButton) {
            fillRounded(painter, p.badge, 4, AppColor::raised());
            strokeRoundedInside(painter, p.badge, 4, AppColor::line());
            // Takes off the padding that badgeSize added. What is left holds the text, the gap of
            // 2 and the chevron in the last 7.
            const QRectF inner = p.badge.adjusted(badgePadX, badgePadY, -badgePadX, -badgePadY);
            metrics.drawLine(painter, inner, text, metrics.tag(), AppColor::secondary(), Qt::ElideNone);
            metrics.paintSymbol(painter, QRectF(inner.right() - 7, inner.top(), 7, inner.height()),
                           entry->isExpanded ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"), 7,
                           AppColor::secondary());
        } else {
            metrics.drawLine(painter, p.badge, text, metrics.tag(), AppColor::faint());
        }
    }
    if (!p.projectLabel.isEmpty()) {
        metrics.paintSymbol(painter, QRectF(p.projectLabel.left(), p.projectLabel.top(), 9, p.projectLabel.height()),
                       QStringLiteral("folder"), 9, AppColor::faint());
        // Skips the symbol's 9 and the gap of 2, as measured in parts.
        const QRectF text = p.projectLabel.adjusted(11, 0, 0, 0);
        metrics.drawLine(painter, text, *row.visibleProjectName, metrics.small(), AppColor::faint());
    }

    if (row.mark) CopyMarkView{*row.mark}.paint(painter, p.mark, &metrics);
    if (look.hovered) metrics.paintSymbol(painter, p.actions, QStringLiteral("ellipsis"), 11, AppColor::secondary());
    painter.restore();
}

void GroupHeaderView::paint(QPainter& painter, const QRectF& rect, LibraryListMetrics& metrics) const
{
    using namespace ListSize;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (isDropTargeted) fillRounded(painter, rect, 5, AppColor::withOpacity(AppColor::ink(), 0.14));
    const QRectF inner = rect.adjusted(headerInsetX, headerInsetY, -headerInsetX, -headerInsetY);
    // `x` moves right past each symbol, so the title starts 14 further in when the list is grouped
    // by project.
    double x = inner.left();
    metrics.paintSymbol(painter, QRectF(x, inner.top(), 10, inner.height()),
                   group.isCollapsed ? QStringLiteral("chevron.right") : QStringLiteral("chevron.down"), 8,
                   AppColor::faint());
    x += 10 + 4;
    if (isProjectGrouped) {
        metrics.paintSymbol(painter, QRectF(x, inner.top(), 10, inner.height()),
                       group.projectID ? QStringLiteral("folder") : QStringLiteral("tray"), 10, AppColor::note());
        x += 10 + 4;
    }
    // The count is measured first and never shortened; the title gives way. With 200 inside the
    // insets, two symbols taking 28 and a count of 20, the title has 200 - 20 - 4 - 28 = 148.
    const double countW = metrics.lineWidth(group.countText, metrics.small());
    metrics.drawLine(painter, QRectF(inner.right() - countW, inner.top(), countW, inner.height()), group.countText,
                     metrics.small(), AppColor::faint(), Qt::ElideNone, Qt::AlignRight);
    const double titleW = std::max(0.0, inner.right() - countW - 4 - x);
    metrics.drawLine(painter, QRectF(x, inner.top(), titleW, inner.height()), group.title, metrics.label(),
                     AppColor::note());
    painter.restore();
}

// The one source for the button's place: the text is kept clear of it and the ring is drawn in it.
// It needs no row, so it says nothing about whether the button is shown.
QRectF IncomingRowView::giveUpRect(const QRectF& rect)
{
    using namespace ListSize;
    return QRectF(rect.right() - rowInsetX - giveUpSize, rect.center().y() - giveUpSize / 2, giveUpSize, giveUpSize);
}

void IncomingRowView::paint(QPainter& painter, const QRectF& rect, LibraryListMetrics& metrics) const
{
    using namespace ListSize;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF picture(rect.left() + rowInsetX, rect.center().y() - pictureHeight / 2);
    // No picture and no duration, only the progress, which may be absent.
    RowPictureView{nullptr, nullptr, row.progress}.paint(painter, picture, metrics);

    const double left = picture.x() + pictureWidth + rowSpacing;
    // Without a button the text runs on to the row's inset; the room is not held back as it is for
    // a recording's actions.
    const double right = (row.canGiveUp ? giveUpRect(rect).left() - rowSpacing : rect.right() - rowInsetX) - 2;
    const double width = std::max(0.0, right - left);
    const QFont& body = metrics.name(false);
    const double nameH = QFontMetricsF(body).lineSpacing();
    const double lineH = QFontMetricsF(metrics.tag()).lineSpacing();
    const double top = rect.center().y() - (nameH + textSpacing + lineH) / 2;
    // Cut in the middle, so that the start of a file name and its extension both stay readable.
    metrics.drawLine(painter, QRectF(left, top, width, nameH), row.name, body, AppColor::secondary(), Qt::ElideMiddle);
    metrics.drawLine(painter, QRectF(left, top + nameH + textSpacing, width, lineH), row.line, metrics.tag(),
                     AppColor::faint());

    if (row.canGiveUp) {
        // The design kit's round symbol face, not active: a ring with the symbol inside.
        const QRectF face = giveUpRect(rect);
        strokeCapsuleInside(painter, face, AppColor::line());
        metrics.paintSymbol(painter, face, QStringLiteral("xmark"), giveUpSize * 0.42, AppColor::ink());
    }
    painter.restore();
}

// The height of `rect` is not consulted: lines that do not fit are still drawn below it, so the
// caller has to give enough room for the text at this width.
void paintNote(QPainter& painter, const QRectF& rect, const QString& note, const LibraryListMetrics& metrics)
{
    using namespace ListSize;
    const QRectF inner = rect.adjusted(noteInset, noteInset, -noteInset, -noteInset);
    QTextLayout layout(note, metrics.detail());
    QTextOption option;
    // Breaks between words where possible, and inside a word that is wider than the line, such as
    // a long search text quoted in the note.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width comes first: it decides how much text the line takes, and with that the line's
        // height and where the next one starts. createLine returns an invalid line once the text
        // is used up, so an empty note ends the same way.
        line.setLineWidth(inner.width());
        line.setPosition(QPointF(0, y));
        y += line.height() + noteLineSpacing;
    }
    layout.endLayout();
    painter.save();
    // The layout carries no colour of its own and draws with the painter's pen.
    painter.setPen(AppColor::secondary());
    layout.draw(&painter, inner.topLeft());
    painter.restore();
}

} // namespace LibraryFeature
