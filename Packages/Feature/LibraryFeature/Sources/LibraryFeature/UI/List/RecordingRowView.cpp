#include "RecordingRowView.h"

#include <LibraryFeature/UI/List/CopyMarkView.h>
#include <LibraryFeature/UI/List/RowPictureView.h>

#include <DesignKit/AppColor.h>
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

QString plainToolTip(const QString& text)
{
    if (text.isEmpty()) return {};
    return QStringLiteral("<qt>") + text.toHtmlEscaped() + QStringLiteral("</qt>");
}

QString menuItemText(const QString& text)
{
    QString doubled = text;
    return doubled.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

namespace {

constexpr double badgePadX = 4;
constexpr double badgePadY = 1;

QSizeF badgeSize(const QString& text, const QFont& tag, bool button)
{
    const double textW = textWidth(text, tag);
    const double h = std::ceil(QFontMetricsF(tag).height());
    if (!button) return {textW, h};
    return {textW + 2 + 7 + 2 * badgePadX, h + 2 * badgePadY};
}

// The name in at most two lines: the first as the text wraps, the rest cut at the end of the second.
void drawName(QPainter& painter, const QRectF& rect, const QString& name, const QFont& font, int lines,
              double lineHeight)
{
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    if (lines <= 1) {
        painter.drawText(QRectF(rect.left(), rect.top(), rect.width(), lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(name, Qt::ElideRight, rect.width()));
        return;
    }
    QTextLayout layout(name, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine first = layout.createLine();
    first.setLineWidth(rect.width());
    first.setPosition(QPointF(0, 0));
    layout.endLayout();
    first.draw(&painter, QPointF(rect.left(), rect.top() + (lineHeight - first.height()) / 2));
    const QString rest = name.mid(first.textStart() + first.textLength());
    painter.drawText(QRectF(rect.left(), rect.top() + lineHeight, rect.width(), lineHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(rest, Qt::ElideRight, rect.width()));
}

} // namespace

RecordingRowParts RecordingRowView::parts(const QRectF& rect, LibraryListMetrics& metrics, bool marked) const
{
    using namespace ListSize;
    RecordingRowParts parts;
    parts.row = rect;
    const double inner = rect.height() - 2 * rowInsetY;
    parts.picture = QPointF(rect.left() + rowInsetX, rect.top() + rowInsetY + (inner - pictureHeight) / 2);

    const double right = rect.right() - rowInsetX;
    parts.actions = QRectF(right - actionsSize, rect.center().y() - actionsSize / 2, actionsSize, actionsSize);
    if (row.mark)
        parts.mark = QRectF(parts.actions.left() - trailingSpacing - markWidth, rect.top(), markWidth, rect.height());

    const double textLeft = parts.picture.x() + pictureWidth + rowSpacing;
    const double textW = LibraryListMetrics::textWidth(rect.width(), row.mark.has_value());
    const int lines = metrics.nameLines(row, textW, marked);
    const double textH = lines * metrics.nameLineHeight() + textSpacing + metrics.metaHeight();
    const double textTop = rect.top() + rowInsetY + (inner - textH) / 2;
    parts.name = QRectF(textLeft, textTop, textW, lines * metrics.nameLineHeight());
    parts.meta = QRectF(textLeft, parts.name.bottom() + textSpacing, textW, metrics.metaHeight());

    // The line under the name: subtitle, badge, project label. The badge keeps its size; when the other two do
    // not fit, they share what is left, neither taking more than it needs.
    const QFontMetricsF detail(metrics.detail());
    const double metaRight = textLeft + textW;
    double subtitleW = detail.horizontalAdvance(row.subtitle);
    QSizeF badge;
    if (entry && entry->camerasShort()) {
        parts.badgeIsButton = !entry->under().empty();
        badge = badgeSize(*entry->camerasShort(), metrics.tag(), parts.badgeIsButton);
    }
    double labelW = row.visibleProjectName ? 9 + 2 + textWidth(*row.visibleProjectName, metrics.small()) : 0;
    const double fixed = (badge.isEmpty() ? 0 : metaSpacing + badge.width()) + (labelW > 0 ? metaSpacing : 0);
    const double shared = std::max(0.0, textW - fixed);
    if (subtitleW + labelW > shared) {
        const double half = shared / 2;
        if (subtitleW < half) {
            labelW = shared - subtitleW;
        } else if (labelW < half) {
            subtitleW = shared - labelW;
        } else {
            subtitleW = labelW = half;
        }
    }
    double x = textLeft + subtitleW;
    if (!badge.isEmpty()) {
        x += metaSpacing;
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
    if (look.carried) painter.setOpacity(0.45);

    const double fill = look.marked ? 0.11 : look.hovered ? 0.05 : 0;
    if (fill > 0) fillRounded(painter, rect, 7, AppColor::withOpacity(AppColor::ink(), fill));

    RowPictureView{row.picture ? &*row.picture : nullptr, &row.durationText, std::nullopt}.paint(painter, p.picture,
                                                                                                metrics.tagSemibold());

    if (!look.renaming) {
        painter.setPen(look.marked ? AppColor::ink() : AppColor::withOpacity(AppColor::ink(), 0.88));
        drawName(painter, p.name, row.name, metrics.name(look.marked), int(std::lround(p.name.height() / metrics.nameLineHeight())),
                 metrics.nameLineHeight());
    }

    // The line under the name.
    const double subtitleRight = p.badge.isEmpty() ? (p.projectLabel.isEmpty() ? p.meta.right() : p.projectLabel.left() - ListSize::metaSpacing)
                                                   : p.badge.left() - ListSize::metaSpacing;
    painter.setFont(metrics.detail());
    painter.setPen(AppColor::note());
    const double subtitleW = std::max(0.0, subtitleRight - p.meta.left());
    painter.drawText(QRectF(p.meta.left(), p.meta.top(), subtitleW, p.meta.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(metrics.detail()).elidedText(row.subtitle, Qt::ElideRight, subtitleW));
    if (!p.badge.isEmpty()) {
        const QString& text = *entry->camerasShort();
        painter.setFont(metrics.tag());
        if (p.badgeIsButton) {
            fillRounded(painter, p.badge, 4, AppColor::raised());
            strokeRoundedInside(painter, p.badge, 4, AppColor::line());
            const QRectF inner = p.badge.adjusted(badgePadX, badgePadY, -badgePadX, -badgePadY);
            painter.setPen(AppColor::secondary());
            painter.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter, text);
            Symbols::paint(painter, QRectF(inner.right() - 7, inner.top(), 7, inner.height()),
                           entry->isExpanded ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"), 7,
                           AppColor::secondary());
        } else {
            painter.setPen(AppColor::faint());
            painter.drawText(p.badge, Qt::AlignLeft | Qt::AlignVCenter,
                             QFontMetricsF(metrics.tag()).elidedText(text, Qt::ElideRight, p.badge.width()));
        }
    }
    if (!p.projectLabel.isEmpty()) {
        Symbols::paint(painter, QRectF(p.projectLabel.left(), p.projectLabel.top(), 9, p.projectLabel.height()),
                       QStringLiteral("folder"), 9, AppColor::faint());
        const QRectF text = p.projectLabel.adjusted(11, 0, 0, 0);
        painter.setFont(metrics.small());
        painter.setPen(AppColor::faint());
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetricsF(metrics.small()).elidedText(*row.visibleProjectName, Qt::ElideRight, text.width()));
    }

    if (row.mark) CopyMarkView{*row.mark}.paint(painter, p.mark);
    if (look.hovered) Symbols::paint(painter, p.actions, QStringLiteral("ellipsis"), 11, AppColor::secondary());
    painter.restore();
}

void GroupHeaderView::paint(QPainter& painter, const QRectF& rect, const LibraryListMetrics& metrics) const
{
    using namespace ListSize;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (isDropTargeted) fillRounded(painter, rect, 5, AppColor::withOpacity(AppColor::ink(), 0.14));
    const QRectF inner = rect.adjusted(headerInsetX, headerInsetY, -headerInsetX, -headerInsetY);
    double x = inner.left();
    Symbols::paint(painter, QRectF(x, inner.top(), 10, inner.height()),
                   group.isCollapsed ? QStringLiteral("chevron.right") : QStringLiteral("chevron.down"), 8,
                   AppColor::faint());
    x += 10 + 4;
    if (isProjectGrouped) {
        Symbols::paint(painter, QRectF(x, inner.top(), 10, inner.height()),
                       group.projectID ? QStringLiteral("folder") : QStringLiteral("tray"), 10, AppColor::note());
        x += 10 + 4;
    }
    const double countW = textWidth(group.countText, metrics.small());
    painter.setFont(metrics.small());
    painter.setPen(AppColor::faint());
    painter.drawText(QRectF(inner.right() - countW, inner.top(), countW, inner.height()),
                     Qt::AlignRight | Qt::AlignVCenter, group.countText);
    const double titleW = std::max(0.0, inner.right() - countW - 4 - x);
    painter.setFont(metrics.label());
    painter.setPen(AppColor::note());
    // The label style is in capitals through the font; elide on the text as it shows.
    painter.drawText(QRectF(x, inner.top(), titleW, inner.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(metrics.label()).elidedText(group.title, Qt::ElideRight, titleW));
    painter.restore();
}

QRectF IncomingRowView::giveUpRect(const QRectF& rect)
{
    using namespace ListSize;
    return QRectF(rect.right() - rowInsetX - giveUpSize, rect.center().y() - giveUpSize / 2, giveUpSize, giveUpSize);
}

void IncomingRowView::paint(QPainter& painter, const QRectF& rect, const LibraryListMetrics& metrics) const
{
    using namespace ListSize;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF picture(rect.left() + rowInsetX, rect.center().y() - pictureHeight / 2);
    RowPictureView{nullptr, nullptr, row.progress}.paint(painter, picture, metrics.tagSemibold());

    const double left = picture.x() + pictureWidth + rowSpacing;
    const double right = (row.canGiveUp ? giveUpRect(rect).left() - rowSpacing : rect.right() - rowInsetX) - 2;
    const double width = std::max(0.0, right - left);
    const QFont body = textStyle(AppTextStyle::body);
    const double nameH = QFontMetricsF(body).lineSpacing();
    const double lineH = QFontMetricsF(metrics.tag()).lineSpacing();
    const double top = rect.center().y() - (nameH + textSpacing + lineH) / 2;
    painter.setFont(body);
    painter.setPen(AppColor::secondary());
    painter.drawText(QRectF(left, top, width, nameH), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(body).elidedText(row.name, Qt::ElideMiddle, width));
    painter.setFont(metrics.tag());
    painter.setPen(AppColor::faint());
    painter.drawText(QRectF(left, top + nameH + textSpacing, width, lineH), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(metrics.tag()).elidedText(row.line, Qt::ElideRight, width));

    if (row.canGiveUp) {
        // The design kit's round symbol face, not active: a ring with the symbol inside.
        const QRectF face = giveUpRect(rect);
        strokeCapsuleInside(painter, face, AppColor::line());
        Symbols::paint(painter, face, QStringLiteral("xmark"), giveUpSize * 0.42, AppColor::ink());
    }
    painter.restore();
}

void paintNote(QPainter& painter, const QRectF& rect, const QString& note, const LibraryListMetrics& metrics)
{
    using namespace ListSize;
    const QRectF inner = rect.adjusted(noteInset, noteInset, -noteInset, -noteInset);
    QTextLayout layout(note, metrics.detail());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(inner.width());
        line.setPosition(QPointF(0, y));
        y += line.height() + noteLineSpacing;
    }
    layout.endLayout();
    painter.save();
    painter.setPen(AppColor::secondary());
    layout.draw(&painter, inner.topLeft());
    painter.restore();
}

} // namespace LibraryFeature
