/*
 * Turns mouse and key events into a selection and paints it. Press, move and release change
 * `anchor`, `selection` and `cleared_`, then ask for a repaint, and paintEvent draws from that
 * same state. The buttons are only painted shapes, so press tests the pointer against the
 * rectangles that buttons() also gives the painter. A pick ends through confirm or cancel, which
 * hand the answer to `onDone`.
 */
#include "RegionView.h"

#include <FoundationKit/QtGeometry.h>
#include <DesignKit/AppFont.h>

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace CaptureKit {

using FoundationKit::Point;
using FoundationKit::Rect;

namespace {

QColor grey(double white, double alpha) { return QColor::fromRgbF(white, white, white, alpha); }

// Draws `text` with its top-left corner at `origin`.
void drawText(QPainter& painter, const QString& text, const QFont& font, const QColor& colour, QPointF origin)
{
    QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(colour);
    // QPainter places text by its baseline, so the ascent is added to make `origin` the top-left
    // corner.
    painter.drawText(QPointF(origin.x(), origin.y() + metrics.ascent()), text);
}

void drawCentred(QPainter& painter, const QString& text, const QFont& font, const QColor& colour, const Rect& rect)
{
    QFontMetricsF metrics(font);
    drawText(painter, text, font, colour,
             QPointF(rect.midX() - metrics.horizontalAdvance(text) / 2, rect.midY() - metrics.height() / 2));
}

} // namespace

RegionView::RegionView(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::CrossCursor);
    setMouseTracking(false);
}

void RegionView::setGround(QImage ground)
{
    ground_ = std::move(ground);
    update();
}

const QString& RegionView::firstHint()
{
    static const QString text = QStringLiteral("DRAG OVER THE PART OF THE SCREEN YOU WANT  ·  ESC TO CANCEL");
    return text;
}

const QString& RegionView::secondHint()
{
    static const QString text = QStringLiteral("DRAG AGAIN TO CHANGE IT  ·  RETURN TO USE IT  ·  ESC TO CANCEL");
    return text;
}

Rect RegionView::bounds() const { return Rect(0, 0, width(), height()); }

// None while a drag is under way, so the buttons neither show nor take clicks until the mouse is
// released.
std::optional<RegionRules::Buttons> RegionView::buttons() const
{
    if (anchor || !selection) return std::nullopt;
    return RegionRules::buttonPlaces(bounds(), *selection);
}

// A selection below the minimum size is ignored and the pick stays open. The callback is copied
// before the call because RegionPicker::finish clears `onDone` while it is still running; calling
// the member directly would destroy the function in mid-call.
void RegionView::confirm()
{
    if (!selection || !RegionRules::confirmable(*selection) || !onDone) return;
    // onDone may close the window that owns this view; touch nothing after it.
    auto done = onDone;
    done(selection);
}

void RegionView::cancel()
{
    if (!onDone) return;
    auto done = onDone;
    done(std::nullopt);
}

// The order matters: buttons come first, since they can lie inside the selection, then a double
// click on the selection, and only then a new drag. A press that starts a drag drops the old
// selection at once, so a plain click elsewhere leaves nothing selected.
void RegionView::press(QMouseEvent* event, int clickCount)
{
    if (event->button() != Qt::LeftButton) return;
    Point p{event->position().x(), event->position().y()};
    if (auto places = buttons()) {
        if (RegionRules::contains(places->use, p)) return confirm();
        if (RegionRules::contains(places->cancel, p)) return cancel();
    }
    if (clickCount == 2) {
        // The first press of a double click already began a new drag and cleared the selection it was over.
        auto target = selection ? selection : cleared_;
        // A double click arrives as press, release, then this event. The first press moved the
        // selection into `cleared_`, so a second press inside that rectangle restores and confirms
        // it.
        if (target && RegionRules::contains(*target, p)) {
            selection = target;
            return confirm();
        }
    }
    cleared_ = selection;
    anchor = p;
    selection.reset();
    update();
}

void RegionView::mousePressEvent(QMouseEvent* event) { press(event, 1); }

void RegionView::mouseDoubleClickEvent(QMouseEvent* event) { press(event, 2); }

void RegionView::mouseMoveEvent(QMouseEvent* event)
{
    if (!anchor) return;
    // Once the pointer has moved this is a real drag, and a later double click must not bring back
    // the selection it replaced.
    cleared_.reset();
    selection = RegionRules::dragged(*anchor, {event->position().x(), event->position().y()}, bounds());
    update();
}

void RegionView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    anchor.reset();
    // A drag that ends too small is discarded: 40 × 200 goes, 48 × 48 stays. Without this, a
    // selection that cannot be confirmed would remain on screen without buttons.
    if (selection && !RegionRules::confirmable(*selection)) selection.reset();
    update();
}

void RegionView::keyPressEvent(QKeyEvent* event)
{
    // Accepted before the switch, so that no key passes on to the parent widget, whether it is
    // used here or not.
    event->accept();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return confirm();
    case Qt::Key_Escape: return cancel();
    default: return; // every other key is swallowed
    }
}

void RegionView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF all = rect();
    // The picture is stretched over the whole widget, so its size in pixels need not match the
    // widget's logical size.
    if (!ground_.isNull()) painter.drawImage(all, ground_);

    bool hasSelection = selection && !selection->isEmpty();
    QPainterPath dim;
    // Under the odd-even rule the selection, lying inside the outer rectangle, counts as outside
    // the path. One fill therefore dims everything but the selection.
    dim.setFillRule(Qt::OddEvenFill);
    dim.addRect(all);
    if (hasSelection) dim.addRect(qrect(*selection));
    painter.fillPath(dim, grey(0, 0.55));

    if (hasSelection) {
        const Rect& s = *selection;
        QPen frame(grey(1, 0.95), 2, Qt::CustomDashLine, Qt::RoundCap);
        frame.setDashPattern({0.005, 3}); // in pen widths: dots two wide every six
        painter.setPen(frame);
        painter.setBrush(Qt::NoBrush);
        // The pen is 2 wide and centred 2 outside the selection, so the dots cover the band from 1
        // to 3 points out and leave the selected area clear.
        painter.drawRect(qrect(s).adjusted(-2, -2, 2, 2));

        QFont labelFont = DesignKit::caps(12, QFont::DemiBold);
        QString label = RegionRules::sizeText(s);
        Point origin = RegionRules::labelOrigin(bounds(), s, QFontMetricsF(labelFont).height());
        drawText(painter, label, labelFont, grey(1, 1), QPointF(origin.x, origin.y));

        if (auto places = buttons()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(grey(0.96, 1));
            painter.drawRoundedRect(qrect(places->use), places->use.height() / 2, places->use.height() / 2);
            painter.setBrush(grey(0.047, 0.92));
            painter.setPen(QPen(grey(1, 0.4), 1));
            painter.drawRoundedRect(qrect(places->cancel), places->cancel.height() / 2, places->cancel.height() / 2);
            QFont buttonFont = DesignKit::caps(11, QFont::DemiBold);
            drawCentred(painter, QStringLiteral("USE THIS AREA  ↩"), buttonFont, grey(0.05, 1), places->use);
            drawCentred(painter, QStringLiteral("CANCEL"), buttonFont, grey(0.96, 1), places->cancel);
        }
    }

    // This tests `selection` alone, so the hint changes on the first move of a drag, even while
    // the rectangle is still empty and not drawn.
    const QString& hint = selection ? secondHint() : firstHint();
    QFont hintFont = DesignKit::caps(11, QFont::Medium);
    QFontMetricsF metrics(hintFont);
    double textWidth = metrics.horizontalAdvance(hint);
    // The text has 16 points of padding on each side: a 400 wide hint centred on 960 gives a pill
    // from 744 to 1176.
    QRectF pill(all.center().x() - textWidth / 2 - 16, 64, textWidth + 32, 30);
    painter.setPen(Qt::NoPen);
    painter.setBrush(grey(0.047, 0.92));
    painter.drawRoundedRect(pill, 15, 15);
    drawText(painter, hint, hintFont, grey(0.86, 1), QPointF(pill.left() + 16, pill.center().y() - metrics.height() / 2));
}

} // namespace CaptureKit
