/*
 * Draws the library list's iCloud copy display: a row's mark, painted on demand from a view model
 * it only refers to, and the clickable strip at the list's foot. The strip keeps the last view
 * model it was given, each repaint reads symbol, colour and text from it, and a click leaves
 * through the callback taken at construction.
 */
#include "CopyMarkView.h"

#include <LibraryFeature/UI/List/LibraryListLayout.h>
#include <LibraryFeature/UI/List/RecordingRowView.h>

#include <DesignKit/AppColor.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/Symbols.h>

#include <QAccessible>
#include <QFontMetricsF>
#include <QPainter>

namespace LibraryFeature {

using namespace DesignKit;

namespace {

const QColor& markColor(CopyMarkTone tone)
{
    switch (tone) {
    case CopyMarkTone::faint: return AppColor::faint();
    case CopyMarkTone::secondary: return AppColor::secondary();
    case CopyMarkTone::warning: return AppColor::warning();
    }
    // The switch covers each named tone; this return serves a value outside the enumeration.
    return AppColor::faint();
}

constexpr double footHeight = 26;
constexpr double footInset = 10;

} // namespace

void CopyMarkView::paint(QPainter& painter, const QRectF& slot, LibraryListMetrics* metrics) const
{
    if (metrics) {
        metrics->paintSymbol(painter, slot, mark.symbol, 10, markColor(mark.tone));
    } else {
        Symbols::paint(painter, slot, mark.symbol, 10, markColor(mark.tone));
    }
}

CloudCopiesFootView::CloudCopiesFootView(std::function<void(const LibraryListAction&)> send, QWidget* parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [send = std::move(send)] {
        // Calling an empty std::function throws, so a strip built without a callback ignores its
        // clicks.
        if (send) send({LibraryListAction::CloudCopiesTapped{}});
    });
}

void CloudCopiesFootView::setFoot(const CloudCopiesFootViewModel& foot)
{
    if (foot == foot_) return;
    foot_ = foot;
    setToolTip(plainToolTip(foot_.help));
    setAccessibleName(foot_.compactLine);
    update();
}

QSize CloudCopiesFootView::sizeHint() const
{
    return {200, int(footHeight)};
}

QSize CloudCopiesFootView::minimumSizeHint() const
{
    // Both insets and the symbol, 34 points, with no room for text.
    return {int(2 * footInset + 14), int(footHeight)};
}

void CloudCopiesFootView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool warning = foot_.tone == CopiesFootTone::warning;
    const QRectF symbol(footInset, 0, 14, height());
    Symbols::paint(painter, symbol, foot_.symbol, 11, warning ? AppColor::warning() : AppColor::secondary());
    const QFont font = textStyle(AppTextStyle::small);
    const double left = symbol.right() + 6;
    // In a strip 200 wide, the symbol ends at 24, the text starts at 30 and gets 158. At the
    // minimum width of 34 the sum is -8, so it is held at 0.
    const double width = std::max(0.0, this->width() - left - footInset - 2);
    const QString line = QFontMetricsF(font).elidedText(foot_.compactLine, Qt::ElideRight, width);
    painter.setFont(font);
    painter.setPen(warning ? AppColor::warning() : AppColor::note());
    painter.drawText(QRectF(left, 0, width, height()), Qt::AlignLeft | Qt::AlignVCenter, line);
}

} // namespace LibraryFeature
