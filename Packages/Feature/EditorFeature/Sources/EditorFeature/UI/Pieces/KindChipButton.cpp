/*
 * Paints a button as a rounded chip with a symbol and a title of one or two lines, centred
 * together as one group. The size hint asks for the full title on one line, while the minimum
 * width of zero lets a grid squeeze the chip; painting then splits or shortens the title to the
 * room left. Painting and hit testing use the same rounded shape.
 */
#include "EditorFeature/UI/Pieces/KindChipButton.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppTextStyle.h>
#include <DesignKit/Painting.h>
#include <DesignKit/Symbols.h>
#include <DesignKit/TextPainting.h>

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace EditorFeature {

using namespace DesignKit;

namespace {

QFont kindChipFont() { return textStyle(AppTextStyle::tag); }

} // namespace

KindChipButton::KindChipButton(QString title, QString symbol, bool isChosen, bool wraps, QWidget* parent)
    : QAbstractButton(parent), symbol_(std::move(symbol)), chosen_(isChosen), wraps_(wraps)
{
    setText(title);
    setAccessibleName(title);
    setFocusPolicy(Qt::NoFocus);
    setFixedHeight(int(height));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Setting the same values again returns early and costs neither layout nor repaint. A real change
// needs both calls at the end, since the title also decides the size hint.
void KindChipButton::setChip(QString title, QString symbol, bool isChosen)
{
    if (title == text() && symbol == symbol_ && isChosen == chosen_) return;
    setText(title);
    setAccessibleName(title);
    symbol_ = std::move(symbol);
    chosen_ = isChosen;
    updateGeometry();
    update();
}

QSize KindChipButton::sizeHint() const
{
    // Always measured on one line, even if the title may wrap; rounding up keeps a fraction of a
    // point from forcing an ellipsis.
    const double content = symbolSize + gap + textWidth(text(), kindChipFont());
    return {int(std::ceil(content)) + 12, int(height)};
}

QSize KindChipButton::minimumSizeHint() const { return {0, int(height)}; }

void KindChipButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF whole = QRectF(rect());
    fillRounded(painter, whole, radius, chosen_ ? AppColor::ink() : AppColor::raised());
    strokeRoundedInside(painter, whole, radius, chosen_ ? AppColor::ink() : AppColor::line());
    // Set after the ground and border are painted, so a pressed chip dims only its symbol and
    // title.
    if (isDown()) painter.setOpacity(0.55);
    const QColor& ink = chosen_ ? AppColor::canvas() : AppColor::ink();
    const QFont font = kindChipFont();
    // Keeps 4 points free at either side: a chip 80 wide leaves 80 - 8 - 9 - 3 = 60 for the title.
    // Never negative, however narrow the cell.
    const double room = std::max(0.0, whole.width() - 8 - symbolSize - gap);
    QStringList lines{text()};
    // A direction's title may take two lines; a kind's stays on one and is cut with an ellipsis.
    if (textWidth(text(), font) > room && wraps_ && text().contains(' ')) {
        // Split at the last space, so of three words the first two share the upper line.
        const qsizetype split = text().lastIndexOf(' ');
        lines = {text().left(split), text().mid(split + 1)};
    }
    double label = 0;
    // Each line is shortened by itself, and the widest result sets the width by which the group is
    // centred.
    for (QString& line : lines) {
        line = fitLine(line, font, room, 1).text;
        label = std::max(label, textWidth(line, font));
    }
    const double left = (whole.width() - (symbolSize + gap + label)) / 2;
    const double middle = whole.height() / 2;
    Symbols::paint(painter, QRectF(left, middle - symbolSize / 2, symbolSize, symbolSize), symbol_, symbolSize, ink);
    const double cap = QFontMetricsF(font).capHeight();
    const double pitch = cap + 2;
    // The block runs from the top of the first line's capitals to the foot of the last's. With
    // capitals 7 high, two lines take 9 + 7 = 16, so the first starts at 11 - 8 = 3.
    const double firstTop = middle - (pitch * double(lines.size() - 1) + cap) / 2;
    for (int i = 0; i < lines.size(); ++i) {
        drawCentredText(painter, QRectF(left + symbolSize + gap, firstTop + i * pitch, label, cap), lines[i], font, ink);
    }
}

bool KindChipButton::hitButton(const QPoint& pos) const
{
    // Tests the centre of the pixel, so clicks in the cut-off corners miss the chip.
    return roundedPath(QRectF(rect()), radius).contains(QPointF(pos) + QPointF(0.5, 0.5));
}

} // namespace EditorFeature
