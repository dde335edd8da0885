/*
 * Paints the chip in layers, back to front: a plain ground, the faint picture, a veil, then the
 * symbol and words, with the dashed frame last. Everything but the frame is clipped to the rounded
 * shape. `setArriving` is the one way in for new content and schedules the repaint; the scaled
 * picture is kept between paints in `pictures_`.
 */
#include "EditorFeature/UI/Carrying/ArrivingView.h"

#include <DesignKit/AppColor.h>
#include <DesignKit/AppFont.h>
#include <DesignKit/AppRadius.h>
#include <DesignKit/KeptPictures.h>
#include <DesignKit/Painting.h>
#include <DesignKit/Symbols.h>
#include <DesignKit/TextPainting.h>

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace EditorFeature {

using namespace DesignKit;

namespace {

// Two pictures: the chip's own, and one while the lanes move it to another size.
constexpr std::size_t arrivingMostKept = 2;

QFont arrivingWordsFont()
{
    return DesignKit::caps(ArrivingView::wordsSize, QFont::DemiBold, AppFont::capsTracking);
}

} // namespace

ArrivingView::ArrivingView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("arriving"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ArrivingView::setArriving(ArrivingViewModel arriving)
{
    // An equal model costs no repaint.
    if (arriving == arriving_) return;
    arriving_ = std::move(arriving);
    update();
}

void ArrivingView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    // The saved state takes the clip off again before the frame is drawn.
    painter.save();
    clipRounded(painter, bounds, AppRadius::field);
    painter.fillRect(bounds, AppColor::raised());
    // Besides a missing picture this rules out a null image, whose zero width and height
    // `paintPicture` would divide by.
    if (arriving_.picture && arriving_.picture->image && !arriving_.picture->image->isNull())
        paintPicture(painter, bounds);
    painter.fillRect(bounds, AppColor::withOpacity(AppColor::canvas(), veilOpacity));
    paintFace(painter, bounds);
    painter.restore();
    paintFrame(painter, bounds);
}

// Scaled to fill, centred; scaling a full-size still on every paint of a moving chip would be dear.
void ArrivingView::paintPicture(QPainter& painter, const QRectF& bounds)
{
    const double ratio = devicePixelRatioF();
    // This is the key of the kept pixmap. Images compare by pointer, not by pixels, and a new size
    // or pixel ratio makes a new pixmap.
    const PictureLook look{arriving_.picture->image, bounds.size(), ratio};
    const QPixmap& picture = keptPicture<PictureLook>(
        pictures_, look, bounds.size(), ratio,
        [&](QPainter& into) {
            const QImage& image = *look.image;
            // The larger ratio fills both sides. A 1920 by 1080 image in a 100 by 38 chip takes
            // 100/1920, becomes 100 by 56.25, and is drawn from y -9.125 so that both edges lose
            // the same.
            const double scale = std::max(look.size.width() / image.width(), look.size.height() / image.height());
            const QSizeF scaled(image.width() * scale, image.height() * scale);
            into.setRenderHint(QPainter::SmoothPixmapTransform);
            into.drawImage(QRectF(QPointF((look.size.width() - scaled.width()) / 2,
                                          (look.size.height() - scaled.height()) / 2),
                                  scaled),
                           image);
        },
        arrivingMostKept);
    painter.setOpacity(pictureOpacity);
    painter.drawPixmap(bounds.topLeft(), picture);
    // Left at the picture's value, the opacity would also fade the veil and the words.
    painter.setOpacity(1);
}

// The symbol over the words, centred as one stack.
void ArrivingView::paintFace(QPainter& painter, const QRectF& bounds) const
{
    const QFont font = arrivingWordsFont();
    const QFontMetricsF metrics(font);
    // With words 10 high the stack is 10 + 2 + 10 = 22, so in a chip 38 high it starts at 19 - 11
    // = 8.
    const double stack = symbolSize + gap + metrics.height();
    const double top = bounds.center().y() - stack / 2;
    Symbols::paint(painter, QRectF(bounds.left(), top, bounds.width(), symbolSize),
                   QString::fromStdString(arriving_.symbol), symbolSize, AppColor::ink());
    const QString words = QString::fromStdString(arriving_.words);
    // Words 120 wide in a chip 100 wide start at x -10, and the clip cuts both ends alike.
    const double width = textWidth(words, font);
    painter.setFont(font);
    painter.setPen(AppColor::ink());
    // One line at its own width, centred even when wider than the chip.
    painter.drawText(QPointF(bounds.center().x() - width / 2, top + symbolSize + gap + metrics.ascent()), words);
}

void ArrivingView::paintFrame(QPainter& painter, const QRectF& bounds)
{
    QPen pen(AppColor::ink(), lineWidth, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    // Counted in line widths: 4 points drawn, 3 left open.
    pen.setDashPattern({4 / lineWidth, 3 / lineWidth});
    pen.setDashOffset(0);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A stroke is centred on its path. Moving the path in by 0.7 keeps the whole 1.4 line inside
    // the widget, and the smaller radius keeps its outer edge on the clip's curve.
    const double half = lineWidth / 2;
    painter.drawPath(roundedPath(bounds.adjusted(half, half, -half, -half), rawValue(AppRadius::field) - half));
}

} // namespace EditorFeature
